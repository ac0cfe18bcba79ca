#include "evaluation.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

#include "gdi/owned_region.h"
#include "model_test_support.h"

namespace {

class EvaluationTest : public ModelTest {
protected:
    // 40 x 30 with no border: every variable is a plain edge.
    EvaluationTest() {
        Window.width = 40;
        Window.height = 30;
        Window.borderStyle = bsNone;
    }
    // The evaluation's regions go before the leak check.
    void TearDown() override {
        Result = Evaluation();
        ModelTest::TearDown();
    }
    std::vector<RECT> Evaluate(const std::string& description) {
        Result.evaluate(Document::fromDescription(description), Window, Folder());
        return Result.boxes();
    }
    SimulatedWindow Window;
    Evaluation Result;
};

TEST_F(EvaluationTest, GivesTheRegionTheLanguageMakes) {
    EXPECT_EQ(Evaluate(Lines({"R0,0,W,H", "D", "R10,10,20,20"})),
              (std::vector<RECT>{{0, 0, 40, 10}, {0, 10, 10, 20}, {20, 10, 40, 20}, {0, 20, 40, 30}}));
    EXPECT_FALSE(Result.stale());
    EXPECT_FALSE(Result.error());
    // Only operations and an empty block: no region, and no error.
    EXPECT_TRUE(Evaluate(Lines({"X", "{", "}"})).empty());
    EXPECT_EQ(Result.region(), nullptr);
    EXPECT_FALSE(Result.stale());
}

TEST_F(EvaluationTest, AFailingDescriptionKeepsTheLastGoodRegionMarkedStale) {
    Evaluate("R0,0,10,10");
    EXPECT_EQ(Evaluate(Lines({"R0,0,10,10", "R 5,5,20,20"})), (std::vector<RECT>{{0, 0, 10, 10}}));
    EXPECT_TRUE(Result.stale());
    ASSERT_TRUE(Result.error());
    EXPECT_EQ(*Result.error(), (EvaluationError{"Syntax error in position 1 in line 2", 2}));

    // Still the last good one after a second failure, then a good one replaces it.
    Evaluate("}");
    EXPECT_EQ(Result.error()->message, "'}' without '{' in line 1");
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{0, 0, 10, 10}}));
    EXPECT_EQ(Evaluate("R1,1,2,2"), (std::vector<RECT>{{1, 1, 2, 2}}));
    EXPECT_FALSE(Result.stale());
}

TEST_F(EvaluationTest, NamesTheLineOfAnErrorRaisedWithoutOne) {
    Evaluate("R0,0,W,H");
    // Division by zero carries no line number; the editor still marks the line.
    Evaluate(Lines({"R0,0,W,H", "{", "X", "E0,0,W/(H-H),H", "}"}));
    ASSERT_TRUE(Result.error());
    EXPECT_EQ(*Result.error(), (EvaluationError{"Division by zero", 4}));
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{0, 0, 40, 30}}));
}

TEST_F(EvaluationTest, VariablesReadTheSimulatedWindow) {
    Window.width = 100;
    Window.height = 80;
    Window.borderStyle = bsSizeable; // frame 4, caption 19: client (4, 23)-(96, 76)
    EXPECT_EQ(Evaluate("RX,C,R,B"), (std::vector<RECT>{{4, 23, 96, 76}}));
    EXPECT_EQ(Evaluate("R0,Y,W,C"), (std::vector<RECT>{{0, 4, 100, 23}}));
    Window.captionHeight = 30; // the user's caption height moves the client area and Y alike
    EXPECT_EQ(Evaluate("R0,Y,W,C"), (std::vector<RECT>{{0, 4, 100, 34}}));
}

TEST_F(EvaluationTest, AMissingNamedRegionIsAMessageAndEvaluationGoesOn) {
    EXPECT_EQ(Evaluate(Lines({"TLT1,2,nosuch", "R0,0,5,5"})), (std::vector<RECT>{{0, 0, 5, 5}}));
    EXPECT_FALSE(Result.stale());
    EXPECT_EQ(Result.messages(), (std::vector<std::string>{"External region NOSUCH not found"}));
    Evaluate("R0,0,5,5");
    EXPECT_TRUE(Result.messages().empty());
}

TEST_F(EvaluationTest, NamedRegionsFromADescriptionAreAlignedByTheirBox) {
    Document document = Document::fromDescription("TCC100,50,logo");
    document.namedRegions().items.push_back(
        NamedRegion{"Logo", NamedRegion::Source::Description, "R0,0,40,20"});
    Result.evaluate(document, Window);
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{80, 40, 120, 60}}));

    // An extent takes the place of the box on its axis: the 40 x 20 box is aligned as
    // if it were 60 wide (from 0) and keeps its own height.
    document.namedRegions().items[0] =
        NamedRegion{"Logo", NamedRegion::Source::Description, "R10,0,40,20", "", 60, -1};
    document.setLines({"TRB100,50,LOGO"});
    Result.evaluate(document, Window);
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{50, 30, 80, 50}}));
}

TEST_F(EvaluationTest, ANamedRegionSeesOnlyTheNamedRegionsBeforeIt) {
    Document document = Document::fromDescription(Lines({"TLT0,0,Outer", "TLT0,10,Inner"}));
    NamedRegions& named = document.namedRegions();
    named.items.push_back(NamedRegion{"Inner", NamedRegion::Source::Description, "R0,0,4,4"});
    named.items.push_back(
        NamedRegion{"Outer", NamedRegion::Source::Description, Lines({"TLT0,0,Inner", "TLT4,4,Outer"})});
    Result.evaluate(document, Window);
    // Outer's own use of Outer finds nothing (no loop), so Outer is Inner's square; the
    // document places it at (0, 0) and Inner itself at (0, 10).
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{0, 0, 4, 4}, {0, 10, 4, 14}}));
    EXPECT_EQ(Result.messages(), (std::vector<std::string>{"External region OUTER not found"}));
}

TEST_F(EvaluationTest, AFaultyNamedRegionIsReportedByNameOnTheLineThatUsesIt) {
    Document document = Document::fromDescription(Lines({"R0,0,5,5", "TLT0,0,Logo"}));
    document.namedRegions().items.push_back(
        NamedRegion{"Logo", NamedRegion::Source::Description, "R0,0,(4,4"});
    Result.evaluate(document, Window);
    ASSERT_TRUE(Result.error());
    EXPECT_EQ(*Result.error(),
              (EvaluationError{"Named region Logo: ')' expected in position 3 in line 1", 2}));

    document.namedRegions().items[0] = NamedRegion{"Logo", NamedRegion::Source::Picture, "", "missing.png"};
    Result.evaluate(document, Window, Folder());
    ASSERT_TRUE(Result.error());
    EXPECT_EQ(*Result.error(),
              (EvaluationError{
                  "Named region Logo: Cannot read picture " + (Folder() / "missing.png").string(), 2}));
}

TEST_F(EvaluationTest, NamedRegionsFromPictures) {
    // With alpha: pixels at least half opaque. A 4 x 3 picture, two cells opaque, one
    // almost transparent.
    QImage alpha(4, 3, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    alpha.setPixelColor(1, 0, QColor(255, 0, 0, 255));
    alpha.setPixelColor(2, 0, QColor(0, 0, 0, 128));
    alpha.setPixelColor(3, 2, QColor(0, 0, 0, 127));
    alpha.setPixelColor(0, 2, QColor(255, 255, 255, 200)); // white but opaque: counts
    ASSERT_TRUE(alpha.save(QString::fromStdString((Folder() / "alpha.png").string())));
    // Without alpha: the dark pixels of a black-and-white mask.
    QImage mask(3, 3, QImage::Format_Mono);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(0);
    mask.setPixel(1, 1, 1);
    mask.setPixel(2, 1, 1);
    ASSERT_TRUE(mask.save(QString::fromStdString((Folder() / "mask.png").string())));

    Document document = Document::fromDescription(Lines({"TLT10,10,Alpha", "TLT20,20,Mask"}));
    document.namedRegions().items = {
        NamedRegion{"Alpha", NamedRegion::Source::Picture, "", "alpha.png"},
        NamedRegion{"Mask", NamedRegion::Source::Picture, "", (Folder() / "mask.png").string()}};
    Result.evaluate(document, Window, Folder());
    ASSERT_FALSE(Result.error()) << Result.error()->message;
    // Alpha's box is (0, 0)-(3, 3), placed at (10, 10); Mask's box (1, 1)-(3, 2) at (20, 20).
    EXPECT_EQ(Result.boxes(), (std::vector<RECT>{{11, 10, 13, 11}, {10, 12, 11, 13}, {20, 20, 22, 21}}));
}

TEST_F(EvaluationTest, EachShapeLineHasItsOwnRegion) {
    Window.width = 100;
    Window.height = 100;
    const std::vector<std::string> lines = {
        "R0,0,W,H",
        "D",
        "{",
        "E10,10,14,14",
        "U20,20,30,30,4,4",
        "X",
        "L40,40,50,40,40,50",
        "W60,60,64,60,64,64,60,64",
        "TLT70,70,Dot",
        "}",
        "",
        "O",
    };
    Document document;
    document.setLines(lines);
    document.namedRegions().items.push_back(NamedRegion{"Dot", NamedRegion::Source::Description, "R0,0,2,2"});
    Result.evaluate(document, Window);
    ASSERT_FALSE(Result.error());

    EXPECT_EQ(RectsOf(Result.lineRegion(0)), (std::vector<RECT>{{0, 0, 100, 100}}));
    EXPECT_EQ(RectsOf(Result.lineRegion(3)),
              (std::vector<RECT>{{11, 10, 13, 11}, {10, 11, 14, 13}, {11, 13, 13, 14}}));
    const std::vector<RECT> round = RectsOf(Result.lineRegion(4));
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(round.front().top, 20);
    EXPECT_EQ(round.back().bottom, 30);
    EXPECT_GT(round.front().left, 20); // its corners are cut
    EXPECT_FALSE(RectsOf(Result.lineRegion(6)).empty());
    EXPECT_EQ(RectsOf(Result.lineRegion(7)), (std::vector<RECT>{{60, 60, 64, 64}}));
    EXPECT_EQ(RectsOf(Result.lineRegion(8)), (std::vector<RECT>{{70, 70, 72, 72}}));
    for (size_t line : {1u, 2u, 5u, 9u, 10u, 11u, 99u}) EXPECT_EQ(Result.lineRegion(line), nullptr) << line;

    // The pixel under the pointer selects the last line whose shape covers it, even
    // where the combined region has a hole.
    EXPECT_EQ(Result.lineAt(12, 12), 3u);
    EXPECT_EQ(Result.lineAt(71, 71), 8u);
    EXPECT_EQ(Result.lineAt(90, 90), 0u);
    EXPECT_EQ(Result.lineAt(-1, 5), std::nullopt);
}

TEST_F(EvaluationTest, WindingAndAlternatePolygonsDifferWhereTheyOverlapThemselves) {
    // A pentagram: its centre is inside with WINDING, outside with ALTERNATE.
    const std::string star = "50,0,79,90,2,35,97,35,21,90";
    Window.width = 100;
    Window.height = 100;
    Document document;
    document.setLines({"L" + star, "W" + star});
    Result.evaluate(document, Window);
    const OwnedRegion alternate(Result.lineRegion(0)), winding(Result.lineRegion(1));
    EXPECT_FALSE(PtInRegion(alternate.Get(), 50, 50));
    EXPECT_TRUE(PtInRegion(winding.Get(), 50, 50));
    EXPECT_EQ(Result.lineAt(50, 50), 1u);
}

} // namespace
