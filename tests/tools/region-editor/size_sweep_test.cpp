#include "size_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model_test_support.h"

static const char* kindName(SweepFinding::Kind kind) {
    switch (kind) {
    case SweepFinding::Kind::Collapses: return "Collapses";
    case SweepFinding::Kind::InsideOut: return "InsideOut";
    case SweepFinding::Kind::LeavesWindow: return "LeavesWindow";
    case SweepFinding::Kind::Wraps: return "Wraps";
    case SweepFinding::Kind::EmptyResult: return "EmptyResult";
    case SweepFinding::Kind::BreaksApart: return "BreaksApart";
    case SweepFinding::Kind::OpenBlock: return "OpenBlock";
    }
    return "?";
}

// Readable findings in failure messages (found by googletest).
static void PrintTo(const SweepFinding& f, std::ostream* os) {
    *os << "{" << kindName(f.kind) << ", line " << (f.line == SweepFinding::kNoLine ? -1 : int64_t(f.line))
        << ", " << f.width << " x " << f.height << (f.message.empty() ? "" : ", \"" + f.message + "\"")
        << "}";
}
static void PrintTo(const SweepSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

using Kind = SweepFinding::Kind;
constexpr size_t kNoLine = SweepFinding::kNoLine;

class SizeSweepTest : public ModelTest {
protected:
    // Designed at 100 x 60 without a border, so that W and H are the sizes below, and
    // swept from 20 x 10 to twice that.
    SizeSweepTest() {
        Window.width = 100;
        Window.height = 60;
        Window.borderStyle = bsNone;
    }
    SweepResult Sweep(const std::vector<std::string>& lines) {
        Document document;
        document.setLines(lines);
        // For the T lines: a 10 x 10 square at (0, 0).
        document.namedRegions().items = {{"Logo", NamedRegion::Source::Description, "R0,0,10,10"}};
        return sweep(document, Window, Sizes, Folder());
    }
    SimulatedWindow Window;
    std::vector<SweepSize> Sizes{{20, 10}, {60, 30}, {100, 60}, {150, 90}, {200, 120}};
};

// What each description gives, finding by finding: its kind, line and the first size it
// happens at (messages are checked on their own below).
TEST_F(SizeSweepTest, FindsWhatGoesWrongAndTheFirstSizeItHappensAt) {
    const struct {
        std::vector<std::string> lines;
        std::vector<SweepFinding> expected;
    } cases[] = {
        // A shape that holds at the designed size and fails as the window shrinks: at 60 x 30
        // its right edge meets its left one, at 20 x 10 both pairs of edges have crossed.
        {{"R10,10,W-50,H-10"},
         {{0, Kind::Collapses, 60, 30}, {0, Kind::InsideOut, 20, 10}, {kNoLine, Kind::EmptyResult, 60, 30}}},
        {{"R10,10,W,H-50"},
         {{0, Kind::Collapses, 100, 60},
          {0, Kind::InsideOut, 20, 10},
          {kNoLine, Kind::EmptyResult, 100, 60}}},
        // A triangle whose middle point crosses the first: on one line at 60 x 30, turned the
        // other way round at 20 x 10 (mirrored in x alone).
        {{"L10,0,W-50,0,10,9"},
         {{0, Kind::Collapses, 60, 30}, {0, Kind::InsideOut, 20, 10}, {kNoLine, Kind::EmptyResult, 60, 30}}},
        // A figure eight has no signed area but is no line: nothing to report (its two lobes
        // touch at a corner, so it is in two pieces at the designed size already).
        {{"L0,0,W,H,W,0,0,H"}, {}},
        // Mirrored in both x and y the triangle is turned, not inside out.
        {{"L10,10,W-50,10,10,H-10"}, {{0, Kind::Collapses, 60, 30}, {kNoLine, Kind::EmptyResult, 60, 30}}},
        {{"RW+5,0,W+50,H"}, {{0, Kind::LeavesWindow, 20, 10}}},
        {{"TLTW+5,0,LOGO"}, {{0, Kind::LeavesWindow, 20, 10}}},
        {{"TLT5,5,logo"}, {}},
        // A named region that is missing has no box to leave the window with.
        {{"R0,0,W,H", "TLTW+5,0,NOSUCH"}, {}},
        // Wrapping: the language's value differs from the exact one.
        {{"R0,0,99999999999999999999,H"}, {{0, Kind::Wraps, 20, 10}}},
        {{"R0,0,W*65536*65536+W,H"}, {{0, Kind::Wraps, 20, 10}}},
        // The high bits of a hexadecimal number beyond 32 bits are lost...
        {{"R0,0,W,H+0x100000000"}, {{0, Kind::Wraps, 20, 10}}},
        // ... but up to 32 bits it is the language's way of writing a negative value.
        {{"R0xFFFFFFFF,0,W,H"}, {}},
        {{"R0,0,0xFFFFFFFF,H"}, {{0, Kind::InsideOut, 20, 10}, {0, Kind::LeavesWindow, 20, 10}}},
        // A wrap that only a larger window makes: W/150 is 0 below 150.
        {{"R0,0,W,H+(W/150)*0x100000000"}, {{0, Kind::Wraps, 150, 90}}},
        // The wrapped right edge lies far to the left, and the clipped ellipse is too thin
        // there to hold a pixel.
        {{"E0,0,W*100000*100000,H"},
         {{0, Kind::InsideOut, 20, 10},
          {0, Kind::LeavesWindow, 20, 10},
          {0, Kind::Wraps, 20, 10},
          {kNoLine, Kind::EmptyResult, 20, 10}}},
        // Intermediate wraps that cancel out leave the value exact.
        {{"R0,0,W,H+W*0x40000000*4-W*0x40000000*4"}, {}},
        {{"R0,0,W,H", "D", "R0,0,W,H"}, {{kNoLine, Kind::EmptyResult, 20, 10}}},
        // Touching at 100 x 60, apart from 150 x 90 on.
        {{"R0,0,50,H", "RW-50,0,W,H"}, {{kNoLine, Kind::BreaksApart, 150, 90}}},
        // Apart at the designed size already: nothing breaks.
        {{"R0,0,10,H", "RW-10,0,W,H"}, {}},
        {{"{", "R0,0,5,5"}, {{0, Kind::OpenBlock, 0, 0}, {kNoLine, Kind::EmptyResult, 20, 10}}},
        // The inner block is closed, the outer one is not.
        {{"R0,0,W,H", "{", "{", "R0,0,5,5", "}"}, {{1, Kind::OpenBlock, 0, 0}}},
        // A "}" without its "{" is the language's error (the evaluation shows it) and closes
        // nothing that follows.
        {{"R0,0,W,H", "}", "{", "}", "{"}, {{4, Kind::OpenBlock, 0, 0}}},
        {{"U0,0,W,H,5,5"}, {}},
        // Operations alone make nothing, and there is nothing to report about that.
        {{"X", "{", "}"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        std::vector<SweepFinding> found = Sweep(c.lines).findings;
        for (SweepFinding& finding : found) {
            EXPECT_FALSE(finding.message.empty());
            finding.message.clear();
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(SizeSweepTest, EachFindingSaysWhatHappensInASentence) {
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> messages;
    } cases[] = {
        // What the language does not read of a piece is no part of it.
        {{"R0,0,W,H", "R10,10,W-50,H-10", "RW+5,0,W+50,H", "R0,0,W*65536*65536+W ignored,H",
          "L10,0,W-50,0,10,9", "{"},
         {"Line 2: the shape collapses (zero width) at 60 × 30",
          "Line 2: the shape turns inside out (both pairs of edges pass each other) at 20 × 10",
          "Line 3: the shape lies outside the window at 20 × 10",
          "Line 4: a value wraps around 32 bits (W*65536*65536+W)",
          "Line 5: the shape collapses (zero area) at 60 × 30",
          "Line 5: the shape turns inside out (its points run the other way round) at 20 × 10",
          "Line 6: this block is never closed: the language drops its lines"}},
        {{"R10,10,W,H-50"},
         {"Line 1: the shape collapses (zero height) at 100 × 60",
          "Line 1: the shape turns inside out (its bottom edge passes its top edge) at 20 × 10",
          "The result is empty at 100 × 60"}},
        {{"R10,0,W-90,H"},
         {"Line 1: the shape collapses (zero width) at 100 × 60",
          "Line 1: the shape turns inside out (its right edge passes its left edge) at 20 × 10",
          "The result is empty at 100 × 60"}},
        {{"R10,10,W-90,H-50"},
         {"Line 1: the shape collapses (zero width and height) at 100 × 60",
          "Line 1: the shape turns inside out (both pairs of edges pass each other) at 20 × 10",
          "The result is empty at 100 × 60"}},
        {{"R0,0,40,H", "RW/2-10,0,W/2+10,H", "RW-40,0,W,H"}, {"The result breaks into 3 pieces at 150 × 90"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        std::vector<std::string> messages;
        for (const SweepFinding& finding : Sweep(c.lines).findings) messages.push_back(finding.message);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(SizeSweepTest, KeepsTheRegionOfEverySizeAndTheErrorsOfThoseItFailsAt) {
    // 60/(W-60) divides by zero at 60 x 30 only; the sizes around it still count.
    Sizes = {{20, 10}, {60, 30}, {100, 60}};
    const SweepResult result = Sweep({"R0,0,W,H+60/(W-60)"});
    ASSERT_EQ(result.snapshots.size(), 3u);
    EXPECT_EQ(result.snapshots[0].size, (SweepSize{20, 10}));
    EXPECT_EQ(result.snapshots[0].boxes, (std::vector<RECT>{{0, 0, 20, 9}}));
    EXPECT_FALSE(result.snapshots[0].error);
    EXPECT_EQ(result.snapshots[1].size, (SweepSize{60, 30}));
    EXPECT_TRUE(result.snapshots[1].boxes.empty());
    ASSERT_TRUE(result.snapshots[1].error);
    EXPECT_EQ(*result.snapshots[1].error, (EvaluationError{"Division by zero", 1}));
    EXPECT_EQ(result.snapshots[2].boxes, (std::vector<RECT>{{0, 0, 100, 61}}));
    // A size that fails has no region, and so no empty one.
    EXPECT_TRUE(result.findings.empty());

    // A region of several boxes comes in band order, border style kept.
    Window.borderStyle = bsSizeable; // frame 4, caption 19
    Sizes = {{40, 50}};
    const SweepResult framed = Sweep({"R0,0,W,H", "D", "RX,C,R,B"});
    ASSERT_EQ(framed.snapshots.size(), 1u);
    EXPECT_EQ(framed.snapshots[0].boxes,
              (std::vector<RECT>{{0, 0, 40, 23}, {0, 23, 4, 46}, {36, 23, 40, 46}, {0, 46, 40, 50}}));
}

TEST_F(SizeSweepTest, SizesRunFromTheMinimumToTwiceTheWindowAlongTheDiagonal) {
    const struct {
        int32_t width, height, minWidth, minHeight;
        int steps;
        std::vector<SweepSize> expected;
    } cases[] = {
        {100, 60, 20, 10, 5, {{20, 10}, {65, 38}, {110, 65}, {155, 93}, {200, 120}}},
        {100, 60, 20, 10, 2, {{20, 10}, {200, 120}}},
        {100, 60, 20, 10, 1, {{20, 10}}},
        {100, 60, 20, 10, 0, {}},
        // Rounding would repeat sizes in a narrow range: each comes once.
        {10, 10, 18, 18, 5, {{18, 18}, {19, 19}, {20, 20}}},
        {10, 5, -5, -1, 3, {{0, 0}, {10, 5}, {20, 10}}},
        // A minimum above twice the size runs downward.
        {10, 10, 50, 40, 3, {{50, 40}, {35, 30}, {20, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " from " << c.minWidth << " x "
                                        << c.minHeight << " in " << c.steps);
        Window.width = c.width;
        Window.height = c.height;
        EXPECT_EQ(sweepSizes(Window, c.minWidth, c.minHeight, c.steps), c.expected);
    }
    // 16 steps include both ends.
    const std::vector<SweepSize> sixteen = sweepSizes(Window, 1, 1, 16);
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(sixteen.front(), (SweepSize{1, 1}));
    EXPECT_EQ(sixteen.back(), (SweepSize{20, 20}));
}

TEST_F(SizeSweepTest, CountsThePiecesOfARegionThatTouchAlongAnEdge) {
    const struct {
        std::vector<std::string> lines;
        size_t pieces;
    } cases[] = {
        {{"X"}, 0},
        {{"R0,0,10,10"}, 1},
        {{"R0,0,10,10", "R10,10,20,20"}, 2}, // a shared corner does not join
        {{"R0,0,10,10", "R9,10,20,20"}, 1},  // one pixel of edge does
        {{"R0,0,30,30", "D", "R10,10,20,20"}, 1},
        // Two arms, counted apart band by band, joined by the bar at the bottom.
        {{"R0,0,10,30", "R20,0,30,30", "R0,20,30,30"}, 1},
        {{"R0,0,5,5", "R10,0,15,5", "R0,10,5,15"}, 3},
        // A comb: the bar under the teeth joins them all, a short one only the middle tooth.
        {{"R0,0,2,5", "R4,0,6,5", "R8,0,10,5", "R0,5,10,6"}, 1},
        {{"R0,0,2,5", "R4,0,6,5", "R8,0,10,5", "R3,5,7,6"}, 3},
        {{"R0,5,10,6", "R0,6,2,10", "R4,6,6,10", "R8,6,10,10"}, 1},
        {{"E0,0,40,30", "D", "R0,14,40,16"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        Evaluation evaluation;
        Document document;
        document.setLines(c.lines);
        evaluation.evaluate(document, Window);
        ASSERT_FALSE(evaluation.error());
        EXPECT_EQ(regionPieces(evaluation.boxes()), c.pieces);
    }
}

} // namespace
