// The region editor's main window with its real widgets: text and canvas in step, mouse
// work as line edits in one undo history, errors, the user-visible choices about Qt's
// behaviour (completion, markup, remembered folder, palette), unsaved changes, Try it.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTranslator>
#include <QTreeWidgetItem>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "description_edit.h"
#include "editor_settings.h"
#include "editor_window.h"
#include "file_dialog_driver.h"
#include "modal_watch.h"
#include "region_canvas.h"
#include "shape_panel.h"
#include "structure_view.h"
#include "sweep_panel.h"
#include "try_it_form.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/exception.h"
#include "window_panel.h"

namespace {

std::vector<std::string> lines(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// Types text into the text pane as key events at the end of the current line.
void type(DescriptionEdit* edit, const QString& text) {
    edit->moveCursor(QTextCursor::EndOfLine);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        c == '\n' ? QString() : QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// A key pressed on widget (the canvas, the text pane) as the keyboard sends it.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

void setText(EditorWindow& window, const QString& text) {
    window.editor()->selectAll();
    window.editor()->insertPlainText(text);
    window.evaluateNow();
}

QVector<QRect> rects(HRGN region) {
    QVector<QRect> out;
    for (const RECT& r : GetRegionRects(region))
        out << QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return out;
}

// Closes the next message box with button, recording its text.
void whenMessageBoxOpens(QMessageBox::StandardButton button, QString* text) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        if (text) *text = box->text();
        box->button(button)->click();
    });
    timer->start();
}

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1100, 700);
        window.show();
    }
    void TearDown() override {
        // Nothing to save: the tests end without a prompt.
        window.saveFile(dir.filePath(QStringLiteral("teardown.rgn")));
    }
    QTemporaryDir dir;
    EditorWindow window;
};

TEST_F(EditorWindowTest, TypingUpdatesTheDocumentAndTheCanvasAfterEvaluation) {
    type(window.editor(), QStringLiteral("R10,10,50,40"));
    EXPECT_EQ(window.document().lines(), lines({"R10,10,50,40"}));
    window.evaluateNow();
    EXPECT_EQ(rects(window.evaluation().region()), QVector<QRect>{QRect(10, 10, 40, 30)});
    EXPECT_FALSE(window.evaluation().stale());
}

TEST_F(EditorWindowTest, AFailingLineShowsTheExactMessageBesideItAndKeepsTheLastRegionDimmed) {
    setText(window, QStringLiteral("R0,0,20,20"));
    type(window.editor(), QStringLiteral("\nE1,2,3"));
    window.evaluateNow();
    ASSERT_TRUE(window.evaluation().error().has_value());
    const QString message = QString::fromStdString(window.evaluation().error()->message);
    EXPECT_TRUE(message.endsWith(QStringLiteral(" in line 2"))) << message.toStdString();
    EXPECT_EQ(window.editor()->errorLine(), 2);
    EXPECT_EQ(window.statusText(), message);
    EXPECT_TRUE(window.evaluation().stale());
    EXPECT_EQ(rects(window.evaluation().region()), QVector<QRect>{QRect(0, 0, 20, 20)});
}

TEST_F(EditorWindowTest, ShapesDrawnWithTheMouseAndTypingShareOneUndoHistory) {
    type(window.editor(), QStringLiteral("R0,0,10,10"));
    emit window.canvas()->boxDrawn(CanvasTool::Ellipse, QRect(20, 30, 100, 50));
    EXPECT_EQ(window.document().lines(), lines({"R0,0,10,10", "E20,30,120,80"}));
    EXPECT_EQ(window.editor()->lines(), QStringList({"R0,0,10,10", "E20,30,120,80"}));
    window.undo();
    EXPECT_EQ(window.editor()->lines(), QStringList({"R0,0,10,10"}));
    window.undo();
    EXPECT_EQ(window.editor()->lines(), QStringList({""}));
    window.redo();
    window.redo();
    EXPECT_EQ(window.editor()->lines(), QStringList({"R0,0,10,10", "E20,30,120,80"}));
    // Ctrl+Z in the text pane goes to the same history.
    QKeyEvent undoKey(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(window.editor(), &undoKey);
    EXPECT_EQ(window.editor()->lines(), QStringList({"R0,0,10,10"}));
}

TEST_F(EditorWindowTest, SelectingALineHighlightsItsShapeAndClickingAShapeSelectsItsLine) {
    setText(window, QStringLiteral("R0,0,100,100\nE50,50,150,110"));
    window.editor()->selectLine(0);
    OwnedRegion first(window.evaluation().lineRegion(0));
    const CanvasHandles& handles = window.canvas()->handles();
    EXPECT_EQ(handles.kind, CanvasHandles::Box);
    EXPECT_EQ(handles.points.value(2), QPoint(100, 100));
    emit window.canvas()->clickedAt(QPoint(120, 90)); // inside the ellipse only
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 1);
    emit window.canvas()->clickedAt(QPoint(10, 10)); // inside the rectangle only
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 0);
}

TEST_F(EditorWindowTest, DraggingAHandleRewritesTheNumbersInPlaceKeepingAnchorsAsOneUndoStep) {
    setText(window, QStringLiteral("r10,10 ,W-10,100"));
    window.editor()->selectLine(0);
    // Free placement: the client area's right edge (357) would pull W-5 (355) to it.
    window.action(QStringLiteral("snap"))->setChecked(false);
    // Bottom-right handle: through a few moves, then released.
    emit window.canvas()->handleDragged(2, QPoint(2, 2), false);
    emit window.canvas()->handleDragged(2, QPoint(5, 7), false);
    EXPECT_EQ(window.document().lines(), lines({"r10,10 ,W-10,100"})) << "a drag changes the text on release";
    emit window.canvas()->handleDragged(2, QPoint(5, 7), true);
    EXPECT_EQ(window.document().lines(), lines({"r10,10 ,W-5,107"}));
    window.undo();
    EXPECT_EQ(window.document().lines(), lines({"r10,10 ,W-10,100"}));
    window.action(QStringLiteral("snap"))->setChecked(true);
}

TEST_F(EditorWindowTest, ExpressionLinesAreSelectableButTheirHandlesAreReadOnlyWithAHint) {
    setText(window, QStringLiteral("E0,0,W/2+C,50"));
    window.editor()->selectLine(0);
    EXPECT_EQ(window.canvas()->handles().kind, CanvasHandles::Box);
    EXPECT_FALSE(window.canvas()->handles().editable);
    emit window.canvas()->readOnlyTouched();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("cannot rewrite")))
        << window.statusText().toStdString();
}

TEST_F(EditorWindowTest, XorOnASelectedShapeGoesBeforeItsLineAndWrapMakesOneBlock) {
    setText(window, QStringLiteral("U0,0,100,50,10,10\nE20,10,80,40"));
    window.editor()->selectLine(1);
    window.setOperationOfSelectedShape(LineCommand::Xor);
    EXPECT_EQ(window.document().lines(), lines({"U0,0,100,50,10,10", "X", "E20,10,80,40"}));
    window.editor()->selectLine(2);
    window.setOperationOfSelectedShape(LineCommand::Diff); // replaces the operation
    EXPECT_EQ(window.document().lines(), lines({"U0,0,100,50,10,10", "D", "E20,10,80,40"}));
    // What it did to the shape is said, since its line went before the shape.
    EXPECT_EQ(window.statusText(),
              QStringLiteral("Line 3: The selected shape is cut out of the shapes above it (DIFF)"));
    EXPECT_EQ(window.action(QStringLiteral("operationDiff"))->iconText(), QStringLiteral("DIFF"));
    QTextCursor c(window.editor()->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    window.editor()->setTextCursor(c);
    window.wrapSelectionInBlock();
    EXPECT_EQ(window.document().lines(), lines({"U0,0,100,50,10,10", "{", "D", "E20,10,80,40", "}"}));
    window.undo();
    EXPECT_EQ(window.document().lines(), lines({"U0,0,100,50,10,10", "D", "E20,10,80,40"}));
}

TEST_F(EditorWindowTest, AnchoringTheRightEdgeWritesWMinusNAndTheShapeFollowsTheWindow) {
    setText(window, QStringLiteral("R10,10,300,100"));
    window.editor()->selectLine(0);
    window.action(QStringLiteral("anchorRight"))->trigger();
    EXPECT_EQ(window.document().lines(), lines({"R10,10,W-60,100"}));
    EXPECT_TRUE(window.action(QStringLiteral("anchorRight"))->isChecked());
    // The right corners are tied to the right edge (x = W); the left ones to nothing.
    EXPECT_EQ(window.canvas()->handles().xTie.value(2), 360);
    EXPECT_EQ(window.canvas()->handles().xTie.value(0), CanvasHandles::kNoTie);
    WindowSettings s = window.windowPanel()->settings();
    s.width = 460;
    window.windowPanel()->setSettings(s);
    EXPECT_EQ(rects(window.evaluation().region()), QVector<QRect>{QRect(10, 10, 390, 90)});
}

// Qt completes what the user types in editable combo boxes and line edits; nothing in
// the editor should guess the user's text.
TEST_F(EditorWindowTest, TheShapePanelEditsEachCoordinateAndItsAnchorAsUndoSteps) {
    setText(window, QStringLiteral("R10,20,300,100\nL0,0,50,0,25,40"));
    window.editor()->selectLine(0);
    ShapePanel* panel = window.shapePanel();
    QSpinBox* right = panel->valueBox(2);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->value(), 300);
    // A value typed and committed with Enter is one step; the anchor keeps it where it is.
    right->setFocus();
    right->selectAll();
    QTest::keyClicks(right, QStringLiteral("320"));
    EXPECT_EQ(window.document().lines()[0], "R10,20,300,100"); // nothing until committed
    QTest::keyClick(right, Qt::Key_Return);
    EXPECT_EQ(window.document().lines()[0], "R10,20,320,100");
    QComboBox* anchor = panel->anchorBox(2);
    ASSERT_TRUE(anchor);
    anchor->setCurrentIndex(anchor->findData(int(Anchor::Centre)));
    emit anchor->activated(anchor->currentIndex());
    EXPECT_EQ(window.document().lines()[0], "R10,20,W/2+140,100");
    // The spin box still shows the value and keeps working on the new form.
    EXPECT_EQ(panel->valueBox(2), right);
    QTest::keyClick(right, Qt::Key_Up);
    EXPECT_EQ(window.document().lines()[0], "R10,20,W/2+141,100");
    window.undo();
    window.undo();
    EXPECT_EQ(window.document().lines()[0], "R10,20,320,100");
    EXPECT_EQ(panel->valueBox(2)->value(), 320);
    window.undo();
    EXPECT_EQ(window.document().lines()[0], "R10,20,300,100");

    // A polygon: one point's x anchored alone, and its fill mode rewrites the line.
    window.editor()->selectLine(1);
    // Its line is marked in the text across the pane's width.
    const QList<QTextEdit::ExtraSelection> marked = window.editor()->extraSelections();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].cursor.blockNumber(), 1);
    EXPECT_TRUE(marked[0].format.boolProperty(QTextFormat::FullWidthSelection));
    QComboBox* pointX = panel->anchorBox(2);
    ASSERT_TRUE(pointX);
    pointX->setCurrentIndex(pointX->findData(int(Anchor::End)));
    emit pointX->activated(pointX->currentIndex());
    EXPECT_EQ(window.document().lines()[1], "L0,0,W-310,0,25,40");
    QComboBox* fill = panel->fillModeBox();
    fill->setCurrentIndex(1);
    emit fill->activated(1);
    EXPECT_EQ(window.document().lines()[1], "W0,0,W-310,0,25,40");
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("fillMode"))->currentIndex(), 1);
    // The operation that combines it with the shape above.
    QComboBox* op = panel->operationBox();
    op->setCurrentIndex(op->findData(int(LineCommand::Diff)));
    emit op->activated(op->currentIndex());
    EXPECT_EQ(window.document().lines(), lines({"R10,20,300,100", "D", "W0,0,W-310,0,25,40"}));
}

TEST_F(EditorWindowTest, TheShapePanelShowsAnExpressionAsTextItCannotRewrite) {
    setText(window, QStringLiteral("E0,0,W/3+C,50\nO"));
    window.editor()->selectLine(0);
    ShapePanel* panel = window.shapePanel();
    ASSERT_TRUE(panel->expressionBox(2));
    EXPECT_TRUE(panel->expressionBox(2)->isVisibleTo(panel));
    EXPECT_EQ(panel->expressionBox(2)->text(), QStringLiteral("W/3+C"));
    EXPECT_TRUE(panel->expressionBox(2)->isReadOnly());
    EXPECT_FALSE(panel->valueBox(2)->isVisibleTo(panel));
    EXPECT_FALSE(panel->anchorBox(2)->isEnabled());
    EXPECT_TRUE(panel->valueBox(3)->isVisibleTo(panel));
    // A line without a shape says what to do.
    window.editor()->selectLine(1);
    EXPECT_FALSE(panel->valueBox(0));
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("shapeTitle"))
                    ->text()
                    .contains(QStringLiteral("holds no shape")));
}

// The mouse draws what the user means: a shape drawn to the window's corners reads W and H,
// with a guide on the line it snapped to while the button is down; Ctrl places freely.
TEST_F(EditorWindowTest, DrawingSnapsToTheWindowsLinesAndWritesThemAsAnchors) {
    setText(window, QString());
    window.findChild<QSpinBox*>(QStringLiteral("cornerWidth"))->setValue(5);
    window.findChild<QSpinBox*>(QStringLiteral("cornerHeight"))->setValue(5);
    window.action(QStringLiteral("toolRoundRectangle"))->trigger();
    RegionCanvas* canvas = window.canvas();
    canvas->setZoom(1);
    auto at = [&](double x, double y) { return canvas->toWidget(QPointF(x, y)).toPoint(); };
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(1.4, 1.3));
    QTest::mouseMove(canvas, at(200, 61));
    // H/2 is 59: two pixels away, within reach.
    EXPECT_EQ(canvas->snapGuides(), (QVector<SnapGuide>{{Qt::Horizontal, 59, QStringLiteral("H/2")}}));
    QTest::mouseMove(canvas, at(358.6, 117.8));
    EXPECT_EQ(canvas->snapGuides(), (QVector<SnapGuide>{{Qt::Vertical, 360, QStringLiteral("W")},
                                                        {Qt::Horizontal, 119, QStringLiteral("H")}}));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(358.6, 117.8));
    EXPECT_EQ(window.document().lines(), lines({"U0,0,W,H,5,5"}));
    EXPECT_TRUE(canvas->snapGuides().isEmpty());

    // Ctrl held: the points as they are, plain numbers.
    window.action(QStringLiteral("toolRectangle"))->trigger();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ControlModifier, at(1.4, 1.3));
    QTest::mouseMove(canvas, at(358.6, 117.8));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, at(358.6, 117.8));
    EXPECT_EQ(window.document().lines(), lines({"U0,0,W,H,5,5", "R1,1,359,118"}));

    // Snapping off: the same.
    window.action(QStringLiteral("snap"))->trigger();
    window.action(QStringLiteral("toolRectangle"))->trigger();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(1.4, 1.3));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(358.6, 117.8));
    EXPECT_EQ(window.document().lines().back(), "R1,1,359,118");
    window.action(QStringLiteral("snap"))->trigger();
}

TEST_F(EditorWindowTest, DraggingAHandleToTheCentreLineMeasuresItFromTheCentre) {
    setText(window, QStringLiteral("R10,10,100,60\nE200,20,300,100"));
    window.editor()->selectLine(0);
    RegionCanvas* canvas = window.canvas();
    canvas->setZoom(1); // six screen pixels reach six window pixels
    auto at = [&](double x, double y) { return canvas->toWidget(QPointF(x, y)).toPoint(); };
    // The bottom-right handle, to near the centre line and the ellipse's top (20; the
    // client area's top, C, is 22).
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(100, 60));
    QTest::mouseMove(canvas, at(150, 40));
    QTest::mouseMove(canvas, at(182, 18));
    EXPECT_EQ(canvas->snapGuides(), (QVector<SnapGuide>{{Qt::Vertical, 180, QStringLiteral("W/2")},
                                                        {Qt::Horizontal, 20, QStringLiteral("line 2")}}));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(182, 18));
    EXPECT_EQ(window.document().lines(), lines({"R10,10,W/2,20", "E200,20,300,100"}));
    EXPECT_TRUE(canvas->snapGuides().isEmpty());
    // One undo step.
    window.undo();
    EXPECT_EQ(window.document().lines(), lines({"R10,10,100,60", "E200,20,300,100"}));
    // A click that selects a shape whose centre lies near the centre line moves nothing.
    setText(window, QStringLiteral("R100,10,262,50"));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at(150, 30));
    EXPECT_EQ(window.document().lines(), lines({"R100,10,262,50"}));
}

TEST_F(EditorWindowTest, TheOutlineSelectsAndMovesLinesAsUndoSteps) {
    setText(window, QStringLiteral("R0,0,50,50\n{\nE10,10,40,40\n}\nD\nR20,20,30,30"));
    StructureView* outline = window.outline();
    QTreeWidgetItem* last = outline->itemForLine(5);
    ASSERT_TRUE(last);
    emit outline->lineActivated(5);
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 5);
    // Up past the operation line, then past the block (all of its lines).
    emit outline->moveRequested(5, -1);
    EXPECT_EQ(window.document().lines(),
              lines({"R0,0,50,50", "{", "E10,10,40,40", "}", "R20,20,30,30", "D"}));
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 4);
    emit outline->moveRequested(1, +1);
    EXPECT_EQ(window.document().lines(),
              lines({"R0,0,50,50", "R20,20,30,30", "{", "E10,10,40,40", "}", "D"}));
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 2) << "the moved block stays selected";
    window.undo();
    window.undo();
    EXPECT_EQ(window.document().lines(),
              lines({"R0,0,50,50", "{", "E10,10,40,40", "}", "D", "R20,20,30,30"}));
}

TEST_F(EditorWindowTest, ABlockNeverClosedAndTheSweepsFindingsShowBesideTheirLines) {
    setText(window, QStringLiteral("R10,10,W-300,H-10\n{\nE0,0,5,5"));
    EXPECT_TRUE(window.editor()->notes().value(2).contains(QStringLiteral("never closed")))
        << window.editor()->notes().value(2).toStdString();
    emit window.sweepPanel()->sweepRequested(20, 10, 8);
    EXPECT_TRUE(window.editor()->notes().value(1).contains(QStringLiteral("inside out")))
        << window.editor()->notes().value(1).toStdString();
    // An edit makes the findings old: they go; the open block's note stays.
    type(window.editor(), QStringLiteral("\n}"));
    window.evaluateNow();
    EXPECT_FALSE(window.editor()->notes().contains(1));
    EXPECT_FALSE(window.editor()->notes().contains(2));
}

TEST_F(EditorWindowTest, ShapesComeInFromSvgAndPastedPointsAndTheMaskGoesOutAsAPicture) {
    QFile svg(dir.filePath(QStringLiteral("ear.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 360 119">
        <polygon points="10,10 100,10 55,90" fill-rule="evenodd"/>
        <path d="M200,10 C250,10 250,90 200,90 Z"/></svg>)");
    svg.close();
    setText(window, QStringLiteral("R0,0,W,H"));
    QString text;
    whenMessageBoxOpens(QMessageBox::Ok, &text);
    ASSERT_TRUE(window.importSvgFile(svg.fileName()));
    EXPECT_TRUE(text.contains(QStringLiteral("1 element not imported"))) << text.toStdString();
    ASSERT_EQ(window.document().lineCount(), 2u);
    EXPECT_EQ(window.document().lines()[1].substr(0, 1), "L");

    QApplication::clipboard()->setText(QStringLiteral("(0, 0) (40, 0) (40, 30)"));
    window.action(QStringLiteral("pastePoints"))->trigger();
    EXPECT_EQ(window.document().lines().back(), "L0,0,40,0,40,30");
    QApplication::clipboard()->setText(QStringLiteral("0,0 40"));
    window.action(QStringLiteral("pastePoints"))->trigger();
    EXPECT_EQ(window.document().lineCount(), 3u);
    EXPECT_TRUE(window.statusText().startsWith(QStringLiteral("Not pasted:")))
        << window.statusText().toStdString();

    setText(window, QStringLiteral("R0,0,W-10,H"));
    window.action(QStringLiteral("copyAsPngMask"))->trigger();
    const QImage mask = QApplication::clipboard()->image();
    ASSERT_EQ(mask.size(), QSize(360, 119));
    EXPECT_NE(mask.pixel(5, 5), mask.pixel(355, 5)) << "inside and outside the outline differ";
    EXPECT_EQ(mask.pixel(5, 5), mask.pixel(349, 118));
}

TEST_F(EditorWindowTest, TheSelectedLineShowsWhatItAddsAndRemovesAndAPolygonItsDetails) {
    setText(window, QStringLiteral("R0,0,40,40\nD\nR20,0,60,20\nL100,10,160,100,100,100,160,10"));
    window.editor()->selectLine(2);
    // Shown after a pause, so that typing and moving through lines stay fast.
    EXPECT_TRUE(window.canvas()->overlay().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.canvas()->overlay().isEmpty(); }, 5000));
    // After D the rectangle cuts its overlap out; it adds nothing.
    EXPECT_EQ(window.canvas()->overlay().removed, QVector<QRect>{QRect(20, 0, 20, 20)});
    EXPECT_TRUE(window.canvas()->overlay().added.isEmpty());
    EXPECT_TRUE(window.canvas()->overlay().edges.isEmpty()) << "details only on request";
    // The first shape adds what the second does not cut away: only that is marked; a
    // shape that adds just itself is marked by its highlight alone.
    window.editor()->selectLine(0);
    window.showContributionNow();
    EXPECT_EQ(window.canvas()->overlay().added, (QVector<QRect>{QRect(0, 0, 20, 20), QRect(0, 20, 40, 20)}));
    // Without it the second rectangle would start the outline, uncut.
    EXPECT_EQ(window.canvas()->overlay().removed, (QVector<QRect>{QRect(20, 0, 40, 20)}));
    window.editor()->selectLine(3);
    window.showContributionNow();
    EXPECT_TRUE(window.canvas()->overlay().isEmpty());
    // A bow tie: its edges in order, one crossing where its sides meet.
    window.editor()->selectLine(3);
    window.action(QStringLiteral("polygonDetails"))->trigger();
    const CanvasOverlay& overlay = window.canvas()->overlay();
    EXPECT_EQ(overlay.edges.size(), 4);
    EXPECT_EQ(overlay.edges.value(0), QLine(100, 10, 160, 100));
    ASSERT_EQ(overlay.crossings.size(), 1);
    EXPECT_EQ(overlay.crossings[0], QPointF(130, 55));
    EXPECT_TRUE(overlay.fillDifference.isEmpty()) << "a bow tie's loops run opposite ways: both fills agree";
    window.action(QStringLiteral("polygonDetails"))->trigger();
    EXPECT_TRUE(window.canvas()->overlay().edges.isEmpty());
    // Nothing selected, nothing shown.
    window.canvas()->setFocus();
    press(window.canvas(), Qt::Key_Escape);
    window.showContributionNow();
    EXPECT_TRUE(window.canvas()->overlay().isEmpty());
}

// Pixel-exact at every device pixel ratio (ctest runs this once more with
// QT_SCALE_FACTOR=2): a window pixel is a whole number of screen pixels at Fit and at every
// zoom step wherever it is at least one, and the region's edges are sharp.
TEST_F(EditorWindowTest, EveryZoomIsAWholeNumberOfScreenPixelsAndEdgesStaySharp) {
    RegionCanvas* canvas = window.canvas();
    const double ratio = canvas->devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) {
        ASSERT_EQ(ratio, 2.0);
    }
    auto whole = [&](double zoom) {
        const double device = zoom * ratio;
        return device < 1 || std::abs(device - std::round(device)) < 1e-9;
    };
    setText(window, QStringLiteral("R0,0,W/2,H"));
    canvas->setFocus();
    press(canvas, Qt::Key_Escape); // no highlight over the region
    for (const int width : {360, 700}) {
        SCOPED_TRACE(width);
        WindowSettings s = window.windowPanel()->settings();
        s.width = width;
        window.windowPanel()->setSettings(s);
        canvas->zoomToFit();
        EXPECT_TRUE(whole(canvas->zoom())) << canvas->zoom();
        if (canvas->zoom() * ratio >= 1) {
            // The last device column of the region is its colour, the next one outside: no blend.
            const QImage image = canvas->grab().toImage();
            ASSERT_EQ(image.devicePixelRatio(), ratio);
            const QPointF edge = canvas->toWidget(QPointF(width / 2, 60)) * ratio;
            const int x = int(std::lround(edge.x())), y = int(edge.y());
            EXPECT_EQ(image.pixelColor(x - 1, y), QColor(0x2f, 0x6f, 0xc8));
            const QColor outside = image.pixelColor(x, y);
            EXPECT_TRUE(outside == QColor(0xf2, 0xf4, 0xf7) || outside == QColor(0xc8, 0xc8, 0xc8))
                << outside.name().toStdString();
        }
    }
    canvas->zoomToFit();
    for (int i = 0; i < 10; ++i) {
        canvas->zoomIn();
        EXPECT_TRUE(whole(canvas->zoom())) << canvas->zoom();
    }
}

TEST_F(EditorWindowTest, APictureToTraceShowsOnTheCanvasOnlyAndIsNeverSaved) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(path));
    setText(window, QString());
    RegionCanvas* canvas = window.canvas();
    canvas->setZoom(1);
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("tracingBar"));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(window.setTracingPictureFile(path));
    EXPECT_TRUE(bar->isVisible());
    window.findChild<QSpinBox*>(QStringLiteral("tracingX"))->setValue(100);
    window.findChild<QSpinBox*>(QStringLiteral("tracingY"))->setValue(40); // below the caption's guide
    window.findChild<QSpinBox*>(QStringLiteral("tracingOpacity"))->setValue(50);
    const QImage shown = canvas->grab().toImage();
    const double ratio = canvas->devicePixelRatioF();
    auto at = [&](int x, int y) {
        return shown.pixelColor((canvas->toWidget(QPointF(x, y)) * ratio).toPoint());
    };
    // Half red over the window's light colour where the picture lies; untouched beside it.
    const QColor over = at(110, 50), beside = at(90, 50);
    EXPECT_EQ(beside, QColor(0xf2, 0xf4, 0xf7));
    EXPECT_NEAR(over.red(), (0xff + 0xf2) / 2, 2);
    EXPECT_NEAR(over.green(), 0xf4 / 2, 2);
    // Saved: the description and its window, nothing of the picture.
    setText(window, QStringLiteral("R0,0,W,H"));
    const QString saved = dir.filePath(QStringLiteral("traced.rgn"));
    ASSERT_TRUE(window.saveFile(saved));
    QFile file(saved), windowFile(saved + QStringLiteral(".window"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("R0,0,W,H\r\n"));
    if (windowFile.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(windowFile.readAll().contains("logo"));
    }
    window.action(QStringLiteral("removeTracingPicture"))->trigger();
    EXPECT_TRUE(canvas->tracingPicture().isNull());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(EditorWindowTest, NoFieldCompletesWhatTheUserTypes) {
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        EXPECT_FALSE(combo->isEditable()) << combo->objectName().toStdString();
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        EXPECT_EQ(edit->completer(), nullptr) << edit->objectName().toStdString();
}

// Messages carry the user's own text (an external region's name); a label that read
// it as markup would hide or restyle it.
TEST_F(EditorWindowTest, MessagesShowMarkupCharactersLiterally) {
    setText(window, QStringLiteral("R0,0,10,10\nR1,2,<b>3"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(status->text(), QString::fromStdString(window.evaluation().error()->message));
    for (QLabel* label : window.findChildren<QLabel*>())
        EXPECT_NE(label->textFormat(), Qt::RichText) << label->objectName().toStdString();
}

// In a narrow text pane the message beside the failing line is cut; the line's tool tip
// holds all of it.
TEST_F(EditorWindowTest, TheFailingLinesToolTipHoldsTheWholeMessage) {
    setText(window, QStringLiteral("R0,0,10,10\nR1,2,<b>3"));
    DescriptionEdit* edit = window.editor();
    edit->setFixedWidth(160);
    QApplication::processEvents();
    const QString message = QString::fromStdString(window.evaluation().error()->message);
    // The tool tip shown for a point on the line; empty when the line shows none.
    auto toolTipAt = [&](int line) {
        const QTextBlock block = edit->document()->findBlockByNumber(line - 1);
        const QPoint at(20, edit->cursorRect(QTextCursor(block)).center().y());
        QHelpEvent help(QEvent::ToolTip, at, edit->viewport()->mapToGlobal(at));
        QApplication::sendEvent(edit->viewport(), &help);
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QTextDocument shown;
    shown.setHtml(toolTipAt(2));
    EXPECT_EQ(shown.toPlainText(), message);
    EXPECT_EQ(toolTipAt(1), QString()); // a line without an error has none
    QToolTip::hideText();
}

TEST_F(EditorWindowTest, FileDialogsOpenInTheFolderOfTheLastFileSaved) {
    QDir(dir.path()).mkpath(QStringLiteral("work"));
    setText(window, QStringLiteral("R0,0,10,10"));
    ASSERT_TRUE(window.saveFile(dir.filePath(QStringLiteral("work/one.rgn"))));
    QString shown;
    WhenFileDialogOpens([&shown](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    window.action(QStringLiteral("fileOpen"))->trigger();
    EXPECT_EQ(shown, QDir(dir.filePath(QStringLiteral("work"))).absolutePath());
    EXPECT_EQ(EditorSettings().recentFiles().value(0), dir.filePath(QStringLiteral("work/one.rgn")));
}

TEST_F(EditorWindowTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    type(window.editor(), QStringLiteral("R0,0,1,1"));
    QString asked;
    whenMessageBoxOpens(QMessageBox::Cancel, &asked);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(asked.contains(QStringLiteral("unsaved changes"))) << asked.toStdString();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(EditorWindowTest, SaveWritesCrLfAndOpenReadsItBack) {
    setText(window, QStringLiteral("U0,0,W,H,5,5\nX\nE1,1,9,9"));
    const QString path = dir.filePath(QStringLiteral("round.rgn"));
    ASSERT_TRUE(window.saveFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("U0,0,W,H,5,5\r\nX\r\nE1,1,9,9\r\n"));
    setText(window, QStringLiteral("R0,0,1,1"));
    window.saveFile(dir.filePath(QStringLiteral("other.rgn")));
    ASSERT_TRUE(window.openFile(path));
    EXPECT_EQ(window.editor()->lines(), QStringList({"U0,0,W,H,5,5", "X", "E1,1,9,9"}));
}

// The Window panel's window is kept with the file: a change of it leaves the document
// modified, saving writes it beside the description, and opening the file gives the
// panel back as it was designed.
TEST_F(EditorWindowTest, TheSimulatedWindowIsKeptWithTheFile) {
    setText(window, QStringLiteral("U0,0,W,H,5,5"));
    const QString path = dir.filePath(QStringLiteral("designed.rgn"));
    ASSERT_TRUE(window.saveFile(path));
    EXPECT_FALSE(window.modified());
    WindowSettings designed = window.windowPanel()->settings();
    designed.width = 420;
    designed.height = 150;
    designed.borderStyle = QStringLiteral("bsToolWindow");
    window.windowPanel()->setSettings(designed);
    EXPECT_TRUE(window.modified());
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(window.saveFile(path));
    EXPECT_FALSE(window.modified());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".window")));

    WindowSettings other = designed;
    other.width = 300;
    other.borderStyle = QStringLiteral("bsSizeable");
    window.windowPanel()->setSettings(other);
    window.saveFile(dir.filePath(QStringLiteral("other.rgn")));
    ASSERT_TRUE(window.openFile(path));
    const WindowSettings opened = window.windowPanel()->settings();
    EXPECT_EQ(opened.width, 420);
    EXPECT_EQ(opened.height, 150);
    EXPECT_EQ(opened.borderStyle, QStringLiteral("bsToolWindow"));
    EXPECT_FALSE(window.modified());
    // The description is evaluated for that window.
    int right = 0;
    for (const RECT& box : window.evaluation().boxes()) right = std::max(right, int(box.right));
    EXPECT_EQ(right, 420);
}

// The text pane shows bytes that are not UTF-8 as U+FFFD; an edit elsewhere must still
// save them as they were.
TEST_F(EditorWindowTest, AnEditKeepsTheBytesOfLinesTheUserDidNotTouch) {
    const QString path = dir.filePath(QStringLiteral("latin1.rgn"));
    const QByteArray before("R0,0,10,1\r\nX\r\nD\r\nE0,0,5,5 caf\xE9\r\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    ASSERT_TRUE(window.openFile(path));
    window.editor()->moveCursor(QTextCursor::Start);
    type(window.editor(), QStringLiteral("0"));
    ASSERT_TRUE(window.saveFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("R0,0,10,10\r\nX\r\nD\r\nE0,0,5,5 caf\xE9\r\n"));
}

// A read-only file is not replaced unless the user says so: here the user declines
// to choose another name, and the file stays as it was.
TEST_F(EditorWindowTest, AReadOnlyFileIsNotReplacedWithoutTheUsersSay) {
    const QString path = dir.filePath(QStringLiteral("locked.rgn"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("R0,0,1,1\r\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    ASSERT_TRUE(window.openFile(path));
    type(window.editor(), QStringLiteral("0"));
    QString asked;
    whenMessageBoxOpens(QMessageBox::No, &asked);
    EXPECT_FALSE(window.saveFile(path));
    EXPECT_TRUE(asked.contains(QStringLiteral("read-only"))) << asked.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("R0,0,1,1\r\n"));
    EXPECT_EQ(file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
}

// The window shows an exception's whole message, past a NUL it may hold.
TEST_F(EditorWindowTest, AMessageHoldingANulIsShownWhole) {
    const std::string message("Region\0 lost", 12);
    Application().OnException(nullptr, Exception(message));
    EXPECT_EQ(window.statusText(), QStringLiteral("Try it: ") + QString::fromStdString(message));
}

// The canvas draws the window and the region in fixed colours, so a dark theme changes
// only the surround: the region stays as readable against the window as in a light one.
// A handle is a ring whose middle stays open: the corner pixel it sits on shows the
// shape's own colour, not the handle's.
TEST_F(EditorWindowTest, HandlesLeaveTheCornerTheySitOnVisible) {
    setText(window, QStringLiteral("R10,10,50,40"));
    window.editor()->selectLine(0);
    window.canvas()->setZoom(1);
    ASSERT_EQ(window.canvas()->handles().kind, CanvasHandles::Box);
    const QImage image = window.canvas()->grab().toImage();
    auto at = [&](double x, double y) {
        return image.pixelColor(window.canvas()->toWidget(QPointF(x, y)).toPoint());
    };
    // The corner pixels look as the edges they end, away from any handle.
    EXPECT_EQ(at(10.5, 10.5), at(30.5, 10.5)); // top-left: as the top edge
    EXPECT_EQ(at(49.5, 39.5), at(30.5, 39.5)); // bottom-right: as the bottom edge
    // The ring itself is drawn: its dark border lies around the corner.
    const QPoint corner = window.canvas()->toWidget(QPointF(10, 10)).toPoint();
    int dark = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (image.pixelColor(corner + QPoint(dx, dy)) == QColor(0x10, 0x10, 0x10)) ++dark;
    EXPECT_GE(dark, 16);
}

TEST_F(EditorWindowTest, CanvasColoursDoNotDependOnTheTheme) {
    setText(window, QStringLiteral("R0,0,50,119"));
    window.canvas()->setZoom(1);
    auto pixels = [&] {
        const QImage image = window.canvas()->grab().toImage();
        const QPointF inside = window.canvas()->toWidget(QPointF(10.5, 60.5));
        const QPointF outside = window.canvas()->toWidget(QPointF(200.5, 60.5));
        return std::make_pair(image.pixelColor(inside.toPoint()), image.pixelColor(outside.toPoint()));
    };
    const auto light = pixels();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    window.setPalette(dark);
    const auto darkPixels = pixels();
    EXPECT_EQ(light, darkPixels);
    // Contrast between region and window: the lightness differs by more than half the range.
    EXPECT_GT(qAbs(light.first.lightness() - light.second.lightness()), 100);
    window.setPalette(QPalette());
}

// The canvas's keys for the selected shape: arrows nudge it by 1 px (Shift: 10), each an
// undo step; Delete removes its line; Escape, or a click on no shape, deselects it, and
// then the keys touch nothing. Arrows with Ctrl or Alt are left to the menus.
TEST_F(EditorWindowTest, CanvasKeysNudgeDeleteAndDeselectTheSelectedShape) {
    setText(window, QStringLiteral("R10,10,50,40\nE100,100,140,130"));
    window.editor()->selectLine(0);
    RegionCanvas* canvas = window.canvas();
    press(canvas, Qt::Key_Right);
    press(canvas, Qt::Key_Down, Qt::ShiftModifier);
    press(canvas, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window.document().lines(), lines({"R11,20,51,50", "E100,100,140,130"}));
    window.action(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(window.document().lines(), lines({"R11,10,51,40", "E100,100,140,130"}));

    press(canvas, Qt::Key_Escape);
    EXPECT_EQ(canvas->handles().kind, CanvasHandles::None);
    press(canvas, Qt::Key_Right);
    press(canvas, Qt::Key_Delete);
    EXPECT_EQ(window.document().lines(), lines({"R11,10,51,40", "E100,100,140,130"}));

    // A click on the ellipse selects it again; one on empty canvas deselects.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidget(QPointF(120.5, 115.5)).toPoint());
    EXPECT_EQ(window.editor()->textCursor().blockNumber(), 1);
    EXPECT_NE(canvas->handles().kind, CanvasHandles::None);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidget(QPointF(300.5, 20.5)).toPoint());
    EXPECT_EQ(canvas->handles().kind, CanvasHandles::None);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidget(QPointF(120.5, 115.5)).toPoint());
    press(canvas, Qt::Key_Delete);
    EXPECT_EQ(window.document().lines(), lines({"R11,10,51,40"}));
}

// Keys no desktop takes and every platform theme has: Save As and Quit always have theirs;
// the anchors are Alt with an arrow (Ctrl+Alt and Shift+Alt with arrows switch workspaces
// on openbox, GNOME and KDE); Tab leaves the text pane.
TEST_F(EditorWindowTest, KeysTheDesktopsLeaveToTheEditor) {
    EXPECT_TRUE(window.action(QStringLiteral("fileSaveAs"))
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    EXPECT_TRUE(
        window.action(QStringLiteral("quit"))->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
    const char* anchors[][2] = {{"anchorLeft", "Alt+Left"},
                                {"anchorRight", "Alt+Right"},
                                {"anchorTop", "Alt+Up"},
                                {"anchorBottom", "Alt+Down"}};
    for (const auto& [name, key] : anchors) {
        const QList<QKeySequence> keys = window.action(QString::fromLatin1(name))->shortcuts();
        EXPECT_EQ(keys, QList<QKeySequence>{QKeySequence(QString::fromLatin1(key))}) << name;
    }
    for (QAction* a : window.findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) {
            const QKeyCombination c = k[0];
            const bool arrow = c.key() == Qt::Key_Left || c.key() == Qt::Key_Right || c.key() == Qt::Key_Up ||
                               c.key() == Qt::Key_Down;
            const bool workspaceKeys = (c.keyboardModifiers() & Qt::AltModifier) &&
                                       (c.keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
            EXPECT_FALSE(arrow && workspaceKeys) << a->objectName().toStdString();
        }
    setText(window, QStringLiteral("R0,0,10,10"));
    window.editor()->setFocus();
    press(window.editor(), Qt::Key_Tab);
    EXPECT_EQ(window.document().lines(), lines({"R0,0,10,10"})); // no tab typed
}

// A paste that would make the text far larger than any description is refused and said
// so; the text stays as it was. A paste of ordinary size goes in.
TEST_F(EditorWindowTest, APasteFarBeyondAnyDescriptionIsRefused) {
    setText(window, QStringLiteral("R0,0,10,10"));
    window.editor()->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString(2 << 20, QLatin1Char('R')));
    window.editor()->paste();
    EXPECT_EQ(window.document().lines(), lines({"R0,0,10,10"}));
    EXPECT_TRUE(window.statusText().contains(
        QStringLiteral("is 2.0 MB: the editor takes descriptions of up to 1 MB")))
        << window.statusText().toStdString();
    QApplication::clipboard()->setText(QStringLiteral("\nE0,0,5,5"));
    window.editor()->paste();
    EXPECT_EQ(window.editor()->toPlainText(), QStringLiteral("R0,0,10,10\nE0,0,5,5"));
}

// A T line naming no region: no evaluation opens a box (it would take the keystrokes typed
// meanwhile), neither the editor's nor the Try-it form's, whose region is rebuilt on every
// edit and every size change; the message is in the status bar.
TEST_F(EditorWindowTest, AMissingNamedRegionOpensNoBoxAnywhere) {
    QStringList boxes;
    ModalWatch watch([&](QWidget& modal) {
        const QLabel* label = modal.findChild<QLabel*>();
        boxes << (label ? label->text() : modal.objectName());
        modal.close();
        return false;
    });
    setText(window, QStringLiteral("R0,0,W,H\nTLT0,0,nosuch"));
    window.evaluateNow();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("External region NOSUCH not found")))
        << window.statusText().toStdString();
    // Beside its line too, as an error would be; and gone once the line names nothing missing.
    EXPECT_EQ(window.editor()->notes(),
              (QMap<int, QString>{{2, QStringLiteral("External region NOSUCH not found")}}));
    window.tryIt();
    TTryItForm* form = window.tryItForm();
    ASSERT_NE(form, nullptr);
    type(window.editor(), QStringLiteral("\nR1,1,2,2"));
    window.evaluateNow();
    form->SetBounds(form->Left(), form->Top(), 300, 150);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
    form->SetVisible(false);
    setText(window, QStringLiteral("R0,0,W,H"));
    EXPECT_TRUE(window.editor()->notes().isEmpty());
}

// Try it shows the simulated window: the Window panel's border style and size, at every
// opening (not the size the user last dragged it to), beside the editor and not over it;
// a frame the user cannot drag is said so, and the panel's size is what changes it.
TEST_F(EditorWindowTest, TryItOpensAsTheSimulatedWindowBesideTheEditor) {
    // As narrow as the editor goes, at the screen's left: room for the window on its right.
    window.resize(window.minimumSizeHint().width(), 400);
    window.move(0, 0);
    ASSERT_GE(window.screen()->availableGeometry().width() - window.frameGeometry().width(), 12 + 140)
        << "the editor leaves no room beside it on this screen";
    setText(window, QStringLiteral("R0,0,W,H"));
    const struct {
        const char* Style;
        TFormBorderStyle Expected;
        bool Resizable;
    } cases[] = {{"bsNone", bsNone, false}, {"bsDialog", bsDialog, false}, {"bsSizeable", bsSizeable, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Style);
        WindowSettings s = window.windowPanel()->settings();
        s.borderStyle = QString::fromLatin1(c.Style);
        s.width = 120;
        s.height = 150;
        window.windowPanel()->setSettings(s);
        window.tryIt();
        TTryItForm* form = window.tryItForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->BorderStyle(), c.Expected);
        EXPECT_EQ(form->Width(), 120);
        EXPECT_EQ(form->Height(), 150);
        const QRect editor = window.frameGeometry();
        const QRect tried(form->Left(), form->Top(), form->Width(), form->Height());
        EXPECT_FALSE(editor.intersects(tried)) << "editor " << editor.x() << "," << editor.width()
                                               << " try it " << tried.x() << "," << tried.width();
        EXPECT_EQ(window.statusText().contains(QStringLiteral("cannot be resized")), !c.Resizable)
            << window.statusText().toStdString();
        // Dragged to another size, closed, opened again: the panel's size.
        form->SetBounds(form->Left(), form->Top(), 260, 190);
        form->SetVisible(false);
        window.tryIt();
        EXPECT_EQ(window.tryItForm()->Width(), 120);
        EXPECT_EQ(window.tryItForm()->Height(), 150);
        // The panel's size changes the open window.
        s.width = 140;
        window.windowPanel()->setSettings(s);
        EXPECT_EQ(window.tryItForm()->Width(), 140);
        window.tryItForm()->SetVisible(false);
    }
}

TEST_F(EditorWindowTest, TryItIsAFormWhoseOutlineFollowsEditsAndItsOwnSize) {
    setText(window, QStringLiteral("R0,0,W-10,H"));
    window.tryIt();
    TTryItForm* form = window.tryItForm();
    ASSERT_NE(form, nullptr);
    auto outline = [&] {
        OwnedRegion shape(CreateRectRgn(0, 0, 0, 0));
        GetWindowRgn(form->Handle(), shape.Get());
        return rects(shape.Get());
    };
    EXPECT_EQ(outline(), QVector<QRect>{QRect(0, 0, 350, 119)});
    form->SetBounds(form->Left(), form->Top(), 300, 150);
    EXPECT_EQ(outline(), QVector<QRect>{QRect(0, 0, 290, 150)});
    setText(window, QStringLiteral("E0,0,W,H"));
    OwnedRegion expected(window.evaluation().lineRegion(0));
    // The editor's window is 360 x 119, the form 300 x 150: the form translates at its size.
    EXPECT_NE(outline(), rects(expected.Get()));
    EXPECT_EQ(form->FormRegion()->Region(), "E0,0,W,H");
    form->SetVisible(false);
}

} // namespace

namespace {

TEST_F(EditorWindowTest, CtrlWheelZoomsInStepsKeepingThePixelUnderThePointer) {
    setText(window, QStringLiteral("U0,0,W,H,5,5"));
    RegionCanvas* canvas = window.canvas();
    canvas->setZoom(1);
    auto* viewport = canvas->parentWidget();
    const QPoint atCorner = canvas->mapTo(viewport, canvas->toWidget(QPointF(2.25, 2.25)).toPoint());
    std::vector<double> zooms;
    for (int i = 0; i < 9; ++i) {
        const QPointF local = canvas->mapFrom(viewport, atCorner);
        QWheelEvent wheel(local, canvas->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        zooms.push_back(canvas->zoom());
        const QPointF under = canvas->toWindow(canvas->mapFrom(viewport, atCorner));
        EXPECT_EQ(QPoint(int(under.x()), int(under.y())), QPoint(2, 2)) << "at zoom " << canvas->zoom();
    }
    EXPECT_EQ(zooms, (std::vector<double>{2, 3, 4, 6, 8, 12, 16, 24, 32}));
}

} // namespace

namespace {

// From 800 % a grid marks the edges of every pixel, so that a 5 x 5 corner can be counted;
// below it the pixels are plain. Checked on every whole cell in view (no guides there: a
// borderless window whose region covers it).
TEST_F(EditorWindowTest, FromEightHundredPercentAGridLiesOnEveryPixelEdgeInView) {
    WindowSettings s = window.windowPanel()->settings();
    s.borderStyle = QStringLiteral("bsNone");
    window.windowPanel()->setSettings(s);
    setText(window, QStringLiteral("R0,0,W,H"));
    RegionCanvas* canvas = window.canvas();
    // In device pixels: on a HiDPI screen a cell is zoom x ratio of them, its lines one.
    const double ratio = canvas->devicePixelRatioF();
    for (const double zoom : {6.0, 8.0, 12.0, 32.0}) {
        canvas->setZoom(zoom);
        QApplication::processEvents();
        const QRect shown = canvas->visibleRegion().boundingRect();
        const QImage image = canvas->grab(shown).toImage();
        const QPointF first = canvas->toWindow(shown.topLeft());
        const QPointF last = canvas->toWindow(shown.bottomRight());
        const int cell = int(std::lround(zoom * ratio));
        const int half = cell / 2;
        int cells = 0, leftEdges = 0, topEdges = 0;
        for (int y = std::max(1, int(std::ceil(first.y()))); y + 2 < std::min(119.0, last.y()); ++y)
            for (int x = std::max(1, int(std::ceil(first.x()))); x + 2 < std::min(360.0, last.x()); ++x) {
                const QPoint corner =
                    ((canvas->toWidget(QPointF(x, y)) - QPointF(shown.topLeft())) * ratio).toPoint();
                const QColor inside = image.pixelColor(corner + QPoint(half, half));
                ++cells;
                leftEdges += image.pixelColor(corner + QPoint(0, half)) != inside;
                topEdges += image.pixelColor(corner + QPoint(half, 0)) != inside;
                // The cell's inside is one colour up to the next cell's edges.
                EXPECT_EQ(image.pixelColor(corner + QPoint(1, 1)), inside);
                EXPECT_EQ(image.pixelColor(corner + QPoint(cell - 1, cell - 1)), inside);
            }
        ASSERT_GT(cells, 20) << "at zoom " << zoom;
        const int expected = zoom >= RegionCanvas::kGridZoom ? cells : 0;
        EXPECT_EQ(leftEdges, expected) << "at zoom " << zoom;
        EXPECT_EQ(topEdges, expected) << "at zoom " << zoom;
    }
}

TEST_F(EditorWindowTest, APolygonBecomesAnLOrWLineByItsFillMode) {
    auto* fillMode = window.findChild<QComboBox*>(QStringLiteral("fillMode"));
    ASSERT_NE(fillMode, nullptr);
    fillMode->setCurrentIndex(1); // WINDING
    emit window.canvas()->polygonDrawn(QPolygon({QPoint(10, 10), QPoint(60, 10), QPoint(35, 50)}));
    EXPECT_EQ(window.document().lines(), lines({"W10,10,60,10,35,50"}));
    fillMode->setCurrentIndex(0); // ALTERNATE
    emit window.canvas()->polygonDrawn(QPolygon({QPoint(1, 1), QPoint(5, 1), QPoint(3, 4)}));
    EXPECT_EQ(window.document().lines(), lines({"W10,10,60,10,35,50", "L1,1,5,1,3,4"}));
}

TEST_F(EditorWindowTest, AnExternalRegionIsPlacedFromTheDocumentsNamedRegions) {
    QPushButton* add = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Add")) add = button;
    ASSERT_NE(add, nullptr);
    add->click(); // a named region "Region1" with the description E0,0,40,40
    ASSERT_EQ(window.document().namedRegions().items.size(), 1u);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        dialog->accept(); // the first name, left and top alignment
    });
    timer->start();
    emit window.canvas()->externalPlaced(QPoint(50, 40));
    EXPECT_EQ(window.document().lines(), lines({"TLT50,40,Region1"}));
    OwnedRegion expected(CreateEllipticRgn(50, 40, 90, 80));
    EXPECT_EQ(rects(window.evaluation().region()), rects(expected.Get()));
}

} // namespace

namespace {

TEST_F(EditorWindowTest, NamedRegionEditsAreUndoStepsInTheSameHistory) {
    QPushButton* add = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Add")) add = button;
    ASSERT_NE(add, nullptr);
    type(window.editor(), QStringLiteral("R0,0,5,5"));
    add->click();
    ASSERT_EQ(window.document().namedRegions().items.size(), 1u);
    window.undo();
    EXPECT_TRUE(window.document().namedRegions().items.empty());
    EXPECT_EQ(window.document().lines(), lines({"R0,0,5,5"}));
    window.redo();
    EXPECT_EQ(window.document().namedRegions().items.size(), 1u);
}

} // namespace

namespace {

// Qt's own texts in another language, as a translation of Qt gives them.
class OtherLanguage : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
        if (qstrcmp(source, "&Undo") == 0) return QStringLiteral("&Annuler");
        if (qstrcmp(source, "&Redo") == 0) return QStringLiteral("&R\u00e9tablir");
        return QString();
    }
};

// The text pane's menu undoes in the editor's one history, whatever language Qt speaks.
TEST_F(EditorWindowTest, TheTextPanesMenuUndoesInTheOneHistoryInAnyLanguage) {
    type(window.editor(), QStringLiteral("R0,0,10,10"));
    emit window.canvas()->boxDrawn(CanvasTool::Ellipse, QRect(20, 30, 100, 50));
    EXPECT_EQ(window.action(QStringLiteral("undo"))->text(), QStringLiteral("&Undo Add shape"));
    OtherLanguage other;
    QCoreApplication::installTranslator(&other);
    QString chosen;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Annuler"))) {
                chosen = action->text();
                action->trigger();
            }
        menu->close();
    });
    timer->start();
    const QPoint at(5, 5);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, window.editor()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window.editor()->viewport(), &menuEvent);
    QCoreApplication::removeTranslator(&other);
    EXPECT_TRUE(chosen.startsWith(QStringLiteral("&Annuler"))) << chosen.toStdString();
    EXPECT_EQ(window.document().lines(), lines({"R0,0,10,10"}));
}

} // namespace
