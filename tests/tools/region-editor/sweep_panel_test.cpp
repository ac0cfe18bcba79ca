// The size-sweep panel with a real sweep's result: the strip of thumbnails (captions, the
// frame on the sizes where something first goes wrong, the cross where the description
// fails), the findings list, the clicks that lead to a line or a size, and the smallest
// size following the window until the user sets it.
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.h"
#include "size_sweep.h"
#include "sweep_panel.h"

namespace {

// The colours the thumbnails are drawn in.
const QColor kWindowOutside(0xf2, 0xf4, 0xf7);
const QColor kRegion(0x2f, 0x6f, 0xc8);
const QColor kFlagged(0xe0, 0x90, 0x00);

// What a tool tip shows: Qt renders a tip that looks like markup as rich text.
QString shownTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

QImage iconOf(const QListWidget* list, int row) {
    return list->item(row)->icon().pixmap(list->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The first pixel that is not transparent along the icon's middle row, from the left: the
// frame where there is one, else the window's left edge.
QColor firstFromLeft(const QImage& icon) {
    const int y = icon.height() / 2;
    for (int x = 0; x < icon.width(); ++x)
        if (icon.pixelColor(x, y).alpha() != 0) return icon.pixelColor(x, y);
    return Qt::transparent;
}

QColor centre(const QImage& icon) { return icon.pixelColor(icon.width() / 2, icon.height() / 2); }

void click(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

class SweepPanelTest : public ::testing::Test {
protected:
    SweepPanelTest() {
        window.width = 400;
        window.height = 100;
        window.borderStyle = bsNone;
        panel.resize(500, 500);
        panel.show();
    }

    SweepResult sweepOf(const std::vector<std::string>& lines, const std::vector<SweepSize>& sizes) {
        Document document;
        document.setLines(lines);
        return sweep(document, window, sizes);
    }

    // Designed at 400 x 100: line 1 turns inside out at the smallest size, line 2 divides
    // by zero at 320 x 60 (only there), line 3 wraps around 32 bits at the largest size.
    SweepResult threeProblems() {
        const SweepResult result =
            sweepOf({"R10,10,W-300,H-10", "R0,0,W,H+1/(W-320)", "R0,0,W,H+(W/800)*0x100000000"},
                    {{100, 25}, {320, 60}, {450, 100}, {800, 200}});
        EXPECT_EQ(result.findings.size(), 2u);
        EXPECT_TRUE(result.snapshots.at(1).error);
        return result;
    }

    template <typename T>
    T* child(const char* name) {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* thumbnails() { return child<QListWidget>("sweepThumbnails"); }
    QListWidget* findings() { return child<QListWidget>("sweepFindings"); }
    QString status() { return child<QLabel>("sweepStatus")->text(); }

    SimulatedWindow window;
    SweepPanel panel;
};

TEST_F(SweepPanelTest, ShowsOneCaptionedThumbnailPerSizeAndTheFindingsInOrder) {
    const SweepResult result = threeProblems();
    panel.showResult(result);

    ASSERT_EQ(thumbnails()->count(), 4);
    const QStringList captions{QStringLiteral("100 × 25"), QStringLiteral("320 × 60"),
                               QStringLiteral("450 × 100"), QStringLiteral("800 × 200")};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(thumbnails()->item(row)->text(), captions[row]);

    ASSERT_EQ(findings()->count(), 2);
    EXPECT_EQ(findings()->item(0)->text(),
              QStringLiteral(
                  "Line 1: the shape turns inside out (its right edge passes its left edge) at 100 × 25"));
    EXPECT_EQ(findings()->item(1)->text(),
              QStringLiteral("Line 3: a value wraps around 32 bits (H+(W/800)*0x100000000)"));
    EXPECT_EQ(status(), QStringLiteral("2 problems found from 100 × 25 to 800 × 200."));
}

TEST_F(SweepPanelTest, FramesTheSizesWhereSomethingFirstGoesWrongAndCrossesOutAFailingOne) {
    panel.showResult(threeProblems());
    ASSERT_EQ(thumbnails()->count(), 4);

    const struct {
        int row;
        QColor edge;   // the first pixel from the left on the middle row
        QColor middle; // the window's centre
    } cases[] = {
        {0, kFlagged, kRegion},
        // No region where the description fails: the window's own colour up to the cross.
        {1, kWindowOutside, QColor(0xd0, 0x30, 0x30)},
        {2, kRegion, kRegion},
        {3, kFlagged, kRegion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QImage icon = iconOf(thumbnails(), c.row);
        EXPECT_EQ(icon.height(), 64 + 6); // the thumbnail's height and the frame's room
        EXPECT_EQ(firstFromLeft(icon), c.edge);
        const QColor middle = centre(icon);
        // The cross is smoothed: near its colour, not exactly it.
        EXPECT_NEAR(middle.red(), c.middle.red(), 40);
        EXPECT_NEAR(middle.green(), c.middle.green(), 40);
        EXPECT_NEAR(middle.blue(), c.middle.blue(), 40);
    }
    // The failing size says why, the framed ones what goes wrong there.
    EXPECT_EQ(thumbnails()->item(1)->toolTip(), QStringLiteral("Division by zero"));
    EXPECT_EQ(thumbnails()->item(0)->toolTip(), findings()->item(0)->text());
    EXPECT_TRUE(thumbnails()->item(2)->toolTip().isEmpty());
}

TEST_F(SweepPanelTest, TheThumbnailKeepsTheWindowsShape) {
    // Twice as wide as high: 64 px high and 128 wide. Eight times: 64 px high would be too
    // wide, so it is as wide as a thumbnail gets (160) and 20 high. The region, the left
    // half, covers the left half of each.
    panel.showResult(sweepOf({"R0,0,W/2,H"}, {{200, 100}, {640, 80}}));
    ASSERT_EQ(thumbnails()->count(), 2);
    const auto opaqueRows = [](const QImage& icon, int x) {
        int rows = 0;
        for (int y = 0; y < icon.height(); ++y) rows += icon.pixelColor(x, y).alpha() != 0;
        return rows;
    };
    const auto opaqueColumns = [](const QImage& icon, int y) {
        int columns = 0;
        for (int x = 0; x < icon.width(); ++x) columns += icon.pixelColor(x, y).alpha() != 0;
        return columns;
    };
    const struct { int row, width, height; } cases[] = {{0, 128, 64}, {1, 160, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QImage icon = iconOf(thumbnails(), c.row);
        const int x = icon.width() / 2, y = icon.height() / 2;
        EXPECT_EQ(opaqueColumns(icon, y), c.width);
        EXPECT_EQ(opaqueRows(icon, x), c.height);
        EXPECT_EQ(icon.pixelColor(x - c.width / 4, y), kRegion);
        EXPECT_EQ(icon.pixelColor(x + c.width / 4, y), kWindowOutside);
    }
}

TEST_F(SweepPanelTest, ClickingAFindingGoesToItsLineAndAThumbnailChoosesItsSize) {
    SweepResult result = threeProblems();
    result.findings.push_back({SweepFinding::kNoLine, SweepFinding::Kind::EmptyResult, 450, 100,
                               "The result is empty at 450 × 100"});
    panel.showResult(result);
    QSignalSpy lines(&panel, &SweepPanel::lineActivated);
    QSignalSpy sizes(&panel, &SweepPanel::sizeChosen);

    click(findings(), 1);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.takeFirst().at(0).toInt(), 2); // "Line 3"
    // Its size comes into view in the strip, without choosing it.
    EXPECT_EQ(thumbnails()->currentRow(), 3);
    // A finding about the whole result has no line to go to.
    click(findings(), 2);
    EXPECT_EQ(lines.count(), 0);
    EXPECT_EQ(thumbnails()->currentRow(), 2);
    EXPECT_EQ(sizes.count(), 0);

    click(thumbnails(), 1);
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.at(0).at(0).toInt(), 320);
    EXPECT_EQ(sizes.at(0).at(1).toInt(), 60);
    EXPECT_EQ(lines.count(), 0);
}

TEST_F(SweepPanelTest, ABlockLeftOpenFramesNoSize) {
    // It holds at every size and its finding says 0 x 0: the smallest size here.
    panel.showResult(sweepOf({"{"}, {{0, 0}, {100, 50}}));
    ASSERT_EQ(findings()->count(), 1);
    ASSERT_EQ(thumbnails()->count(), 2);
    EXPECT_NE(firstFromLeft(iconOf(thumbnails(), 0)), kFlagged);
    EXPECT_EQ(firstFromLeft(iconOf(thumbnails(), 1)), kWindowOutside);
    QSignalSpy lines(&panel, &SweepPanel::lineActivated);
    click(findings(), 0);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.at(0).at(0).toInt(), 0);
}

TEST_F(SweepPanelTest, SaysWhenNothingIsFoundAndStartsAgainWhenCleared) {
    EXPECT_EQ(status(), QStringLiteral("Press Sweep to check the description over a range of window sizes."));
    panel.showResult(sweepOf({"R0,0,W,H"}, {{100, 25}, {800, 200}}));
    EXPECT_EQ(status(), QStringLiteral("No problems found from 100 × 25 to 800 × 200."));
    EXPECT_EQ(findings()->count(), 0);
    EXPECT_EQ(thumbnails()->count(), 2);

    panel.showResult(threeProblems());
    panel.clear();
    EXPECT_EQ(status(), QStringLiteral("Press Sweep to check the description over a range of window sizes."));
    EXPECT_EQ(findings()->count(), 0);
    EXPECT_EQ(thumbnails()->count(), 0);
}

TEST_F(SweepPanelTest, MessagesAreShownAsTheyAreNotAsMarkup) {
    SweepResult result = threeProblems();
    result.findings[0].message = "Line 1: <b>bold</b> & <i>so</i>";
    result.findings[0].width = 320;
    result.findings[0].height = 60;
    result.snapshots[1].error->message = "<b>Division</b> by zero";
    panel.showResult(result);

    EXPECT_EQ(findings()->item(0)->text(), QStringLiteral("Line 1: <b>bold</b> & <i>so</i>"));
    EXPECT_EQ(shownTip(findings()->item(0)->toolTip()), QStringLiteral("Line 1: <b>bold</b> & <i>so</i>"));
    // Both on the failing size's tip, one a line.
    EXPECT_EQ(shownTip(thumbnails()->item(1)->toolTip()),
              QStringLiteral("<b>Division</b> by zero\nLine 1: <b>bold</b> & <i>so</i>"));
    EXPECT_EQ(child<QLabel>("sweepStatus")->textFormat(), Qt::PlainText);
}

TEST_F(SweepPanelTest, TheSmallestSizeFollowsTheWindowUntilTheUserSetsIt) {
    QSpinBox* minWidth = child<QSpinBox>("sweepMinWidth");
    QSpinBox* minHeight = child<QSpinBox>("sweepMinHeight");
    QSpinBox* steps = child<QSpinBox>("sweepSizes");
    EXPECT_EQ(steps->value(), 12);
    EXPECT_EQ(steps->minimum(), 2);
    EXPECT_EQ(steps->maximum(), 64);
    EXPECT_EQ(minWidth->maximum(), 16384);

    panel.setWindowSize(400, 102);
    EXPECT_EQ(minWidth->value(), 100);
    EXPECT_EQ(minHeight->value(), 25);
    panel.setWindowSize(800, 300);
    EXPECT_EQ(minWidth->value(), 200);
    EXPECT_EQ(minHeight->value(), 75);

    // The user types a width: it stays; the height still follows.
    minWidth->setFocus();
    minWidth->selectAll();
    QTest::keyClicks(minWidth, QStringLiteral("10"));
    ASSERT_EQ(minWidth->value(), 10);
    panel.setWindowSize(1000, 400);
    EXPECT_EQ(minWidth->value(), 10);
    EXPECT_EQ(minHeight->value(), 100);

    QSignalSpy requested(&panel, &SweepPanel::sweepRequested);
    steps->setValue(5);
    QTest::mouseClick(child<QPushButton>("sweepButton"), Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 10);
    EXPECT_EQ(requested.at(0).at(1).toInt(), 100);
    EXPECT_EQ(requested.at(0).at(2).toInt(), 5);
}

} // namespace
