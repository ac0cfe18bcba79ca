// The outline of a description: its items and texts as the user sees them, and the
// signals that ask its owner to select or move a line.
#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

#include "document.h"
#include "structure_view.h"

namespace {

Document documentOf(const std::vector<std::string>& lines) {
    Document document;
    document.setLines(lines);
    return document;
}

// A tool tip as the tool tip window shows it: Qt renders one that looks like markup.
QString shownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

const std::vector<std::string> kLines = {
    "R0,0,W,H",          // 0
    "D",                 // 1
    "{",                 // 2
    "E1,1,5,5 <b>x</b>", // 3
    "X",                 // 4
    "E2,2,6,6",          // 5
    "}",                 // 6
    "",                  // 7
    "Q1",                // 8
};

// A drop event sent by hand does not reach the view outside a drag of the window system:
// the test hands it to the view's handler, as the drag's delivery does.
class DropView : public StructureView {
public:
    void drop(QDropEvent* event) { dropEvent(event); }
};

class StructureViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        View.resize(400, 300);
        View.show();
        View.showDocument(documentOf(kLines));
    }
    QTreeWidgetItem* item(int line) {
        QTreeWidgetItem* found = View.itemForLine(line);
        EXPECT_NE(found, nullptr) << line;
        return found;
    }
    QPoint centreOf(QTreeWidgetItem* item) { return View.visualItemRect(item).center(); }

    DropView View;
};

TEST_F(StructureViewTest, ShowsOneItemPerNodeWithItsTextAsWritten) {
    ASSERT_EQ(View.topLevelItemCount(), 4);
    const QStringList top = {"Rectangle 0,0,W,H", "DIFF: cuts the following shapes out",
                             QString::fromUtf8("Block (lines 3\u20137)"), "Unknown command: Q1"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(View.topLevelItem(i)->text(0), top[i]) << i;
    QTreeWidgetItem* block = View.topLevelItem(2);
    EXPECT_TRUE(block->isExpanded());
    ASSERT_EQ(block->childCount(), 3);
    EXPECT_EQ(block->child(0)->data(0, StructureView::LineRole).toInt(), 3);
    EXPECT_EQ(block->data(0, StructureView::EndLineRole).toInt(), 6);

    // A line's markup is shown as its characters, in the item and in its tool tip.
    QTreeWidgetItem* marked = block->child(0);
    EXPECT_EQ(marked->text(0), "Ellipse 1,1,5,5 <b>x</b>");
    EXPECT_TRUE(shownToolTip(marked->toolTip(0)).startsWith("Ellipse 1,1,5,5 <b>x</b>\n"));
    EXPECT_TRUE(shownToolTip(marked->toolTip(0)).contains("first region of its level"));
    EXPECT_TRUE(shownToolTip(block->toolTip(0)).contains("combined by DIFF"));

    // Operation lines in italics, explained in their tool tip; the others upright.
    QTreeWidgetItem* xorItem = block->child(1);
    EXPECT_TRUE(xorItem->font(0).italic());
    EXPECT_FALSE(marked->font(0).italic());
    EXPECT_EQ(shownToolTip(xorItem->toolTip(0)),
              QString::fromStdString(operationExplanation(LineCommand::Xor)));

    // A lone CR in a line shows as its picture, not as a break.
    View.showDocument(documentOf({"Q\rx"}));
    EXPECT_EQ(View.topLevelItem(0)->text(0), QString::fromUtf8("Unknown command: Q\u240dx"));
}

TEST_F(StructureViewTest, AClickOrTheKeyboardPicksALine) {
    QSignalSpy activated(&View, &StructureView::lineActivated);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(item(5)));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 5);
    EXPECT_EQ(View.selectedLine(), 5);

    press(&View, Qt::Key_Down); // to the "Q1" line after the block
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 8);
    press(&View, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 8);

    // Selecting from outside says nothing back.
    View.selectLine(3);
    EXPECT_EQ(View.selectedLine(), 3);
    View.selectLine(6); // a block's "}" is the block
    EXPECT_EQ(View.selectedLine(), 2);
    View.selectLine(7); // an empty line outside every node
    EXPECT_EQ(View.selectedLine(), -1);
    item(2)->setExpanded(false);
    View.selectLine(4); // inside a collapsed block: the block
    EXPECT_EQ(View.selectedLine(), 2);
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(StructureViewTest, CtrlUpAndDownAskToMoveTheCurrentNode) {
    QSignalSpy move(&View, &StructureView::moveRequested);
    QSignalSpy activated(&View, &StructureView::lineActivated);
    View.selectLine(2);
    press(&View, Qt::Key_Up, Qt::ControlModifier);
    press(&View, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(move.count(), 2);
    EXPECT_EQ(move.at(0), (QList<QVariant>{2, -1}));
    EXPECT_EQ(move.at(1), (QList<QVariant>{2, 1}));
    // The view moved nothing itself, and kept its current item.
    EXPECT_EQ(View.topLevelItem(2)->data(0, StructureView::LineRole).toInt(), 2);
    EXPECT_EQ(View.selectedLine(), 2);
    EXPECT_EQ(activated.count(), 0);

    // A shortcut of the window with the same keys does not take them from the view.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Up, Qt::ControlModifier);
    QApplication::sendEvent(&View, &override);
    EXPECT_TRUE(override.isAccepted());
}

TEST_F(StructureViewTest, ShowingTheChangedDocumentKeepsCollapsedBlocksAndTheSelection) {
    item(2)->setExpanded(false);
    View.selectLine(8);
    // The block and the unknown line swap places, as a move of the owner leaves them.
    View.showDocument(
        documentOf({"R0,0,W,H", "D", "Q1", "", "{", "E1,1,5,5 <b>x</b>", "X", "E2,2,6,6", "}"}));
    QTreeWidgetItem* block = item(4);
    EXPECT_FALSE(block->isExpanded());
    EXPECT_EQ(View.selectedLine(), 2);
    // A block that is new opens.
    View.showDocument(documentOf({"{", "R0,0,1,1", "}"}));
    EXPECT_TRUE(item(0)->isExpanded());
    EXPECT_EQ(View.selectedLine(), -1);
}

TEST_F(StructureViewTest, ADropAsksToMoveTheDraggedNodeBeforeALine) {
    QSignalSpy moveTo(&View, &StructureView::moveToRequested);
    // The drag's data as the view makes it when the user starts dragging the rectangle.
    QTreeWidgetItem* rectangle = item(0);
    std::unique_ptr<QMimeData> data(View.model()->mimeData({View.indexFromItem(rectangle)}));
    ASSERT_NE(data, nullptr);

    const QRect blockRow = View.visualItemRect(item(2));
    const QRect lastRow = View.visualItemRect(item(8));
    const struct {
        const char* where;
        QPoint pos;
        int before;
    } cases[] = {
        {"on the block: at its end", blockRow.center(), 6},
        {"just below the open block's row: at its start", QPoint(blockRow.center().x(), blockRow.bottom()),
         3},
        {"upper half of a shape inside", View.visualItemRect(item(5)).center() - QPoint(0, 2), 5},
        {"lower half of the last line", lastRow.center() + QPoint(0, 2), 9},
        {"below every item: the end", QPoint(lastRow.center().x(), lastRow.bottom() + 40), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(View.dropLineAt(c.pos), c.before);
        QDropEvent drop(QPointF(c.pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        View.drop(&drop);
        ASSERT_EQ(moveTo.count(), 1);
        EXPECT_EQ(moveTo.takeFirst(), (QList<QVariant>{0, c.before}));
    }
    // The view is as it was: its owner shows the moved document.
    EXPECT_EQ(View.topLevelItem(0), rectangle);
    EXPECT_EQ(View.topLevelItemCount(), 4);

    // Data from elsewhere, even in the same format, moves nothing.
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-vextal-structure-line"), "0");
    QDropEvent drop(QPointF(blockRow.center()), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    View.drop(&drop);
    EXPECT_EQ(moveTo.count(), 0);
}

} // namespace
