/*
 * Checks which lines a window and the shapes of a description offer for snapping, and which of
 * them a dragged coordinate takes. The tests build a document and a simulated window, get one list
 * of targets per axis from snapTargets, and pass such a list, or one written by hand, to snapAxis
 * or snapPoint with a grid pitch and a tolerance. Targets and results are turned into text before
 * they are compared, so that a mismatch prints positions, kinds and line numbers. Most expected
 * values are worked out by hand; one test takes them from the variables of the description
 * language instead.
 */
#include "snapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model_test_support.h"
#include "vcl/border_style.h"

namespace {

using Kind = SnapKind;
using Targets = std::vector<SnapTarget>;

// The grid case at this end has a pitch of 1000 and a tolerance of 700: the line above,
// 2147484000, is only 353 away but does not fit 32 bits, so the line below, 647 away, is expected.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// From here to kMax is 4294967295, which a tolerance of 1e10 allows but an int32_t delta cannot
// hold; the case expects no snap rather than a wrapped delta.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The switch has no default, so that a compiler can warn when a kind is added and not named here.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::WindowStart: return "WindowStart";
    case Kind::WindowEnd: return "WindowEnd";
    case Kind::WindowCentre: return "WindowCentre";
    case Kind::ClientStart: return "ClientStart";
    case Kind::ClientEnd: return "ClientEnd";
    case Kind::CaptionTop: return "CaptionTop";
    case Kind::ShapeEdge: return "ShapeEdge";
    case Kind::ShapeCentre: return "ShapeCentre";
    case Kind::Grid: return "Grid";
    }
    // Reached only by a value that is none of the kinds above.
    return "?";
}

// Takes in position, kind and line, so two targets compare equal as text only if all three agree.
// A target that belongs to no line shows "line -1".
std::string describe(const SnapTarget& t) {
    return std::to_string(t.position) + " " + kindName(t.kind) + " line " + std::to_string(t.line);
}

// Keeps the order of the list, so comparing two results also compares the order. Where the order
// does not matter, the list is sorted first by shapeTargets.
std::vector<std::string> describe(const Targets& targets) {
    std::vector<std::string> out;
    for (const SnapTarget& t : targets) out.push_back(describe(t));
    return out;
}

// "none", or "moving 1 by -3 to 60 Grid line -1".
std::string describe(const AxisSnap& snap) {
    // Without a target both numbers must be 0. A leftover delta or index gives a text that no case
    // expects, so the test fails instead of passing as "none".
    if (!snap.target) return snap.delta == 0 && snap.moving == 0 ? "none" : "no target but moved";
    return "moving " + std::to_string(snap.moving) + " by " + std::to_string(snap.delta) + " to " +
           describe(*snap.target);
}

// The shape targets of a list, in position order: the order of the list is no promise.
Targets shapeTargets(const Targets& targets) {
    // Drops the window's targets, so that the tables of the shape test need only list what the
    // lines give.
    Targets shapes;
    for (const SnapTarget& t : targets)
        if (t.kind == Kind::ShapeEdge || t.kind == Kind::ShapeCentre) shapes.push_back(t);
    std::sort(shapes.begin(), shapes.end(), [](const SnapTarget& a, const SnapTarget& b) {
        return std::tie(a.position, a.kind, a.line) < std::tie(b.position, b.kind, b.line);
    });
    return shapes;
}

// The targets of the window alone, in the order they are listed.
Targets windowTargets(const Targets& targets) {
    // A window target is told by its negative line number; shape targets carry the index of their
    // line, from 0 up.
    Targets window;
    for (const SnapTarget& t : targets)
        if (t.line < 0) window.push_back(t);
    return window;
}

class SnappingTest : public ModelTest {};

TEST_F(SnappingTest, TheWindowGivesItsEdgesCentreClientAreaAndCaption) {
    // The expected numbers follow from a 361 x 120 window: the centres are 361 / 2 = 180 and 120 /
    // 2 = 60. With a frame of 3 the client area ends at 361 - 3 = 358 and 120 - 3 = 117, and
    // starts below the caption at 3 + 20 = 23, or at 3 + 12 = 15 with the small caption.
    const struct {
        TFormBorderStyle style;
        Targets x, y;
    } cases[] = {
        // A dialog frame of 3 around the client area, below a caption bar of 20.
        {bsSingle,
         {{0, Kind::WindowStart},
          {361, Kind::WindowEnd},
          {180, Kind::WindowCentre},
          {3, Kind::ClientStart},
          {358, Kind::ClientEnd}},
         {{0, Kind::WindowStart},
          {120, Kind::WindowEnd},
          {60, Kind::WindowCentre},
          {23, Kind::ClientStart},
          {117, Kind::ClientEnd},
          {3, Kind::CaptionTop}}},
        // The small caption bar of 12.
        {bsToolWindow,
         {{0, Kind::WindowStart},
          {361, Kind::WindowEnd},
          {180, Kind::WindowCentre},
          {3, Kind::ClientStart},
          {358, Kind::ClientEnd}},
         {{0, Kind::WindowStart},
          {120, Kind::WindowEnd},
          {60, Kind::WindowCentre},
          {15, Kind::ClientStart},
          {117, Kind::ClientEnd},
          {3, Kind::CaptionTop}}},
        // No frame and no caption: the client area is the window, and there is no caption top.
        {bsNone,
         {{0, Kind::WindowStart},
          {361, Kind::WindowEnd},
          {180, Kind::WindowCentre},
          {0, Kind::ClientStart},
          {361, Kind::ClientEnd}},
         {{0, Kind::WindowStart},
          {120, Kind::WindowEnd},
          {60, Kind::WindowCentre},
          {0, Kind::ClientStart},
          {120, Kind::ClientEnd}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(BorderStyleName(c.style)));
        SimulatedWindow window;
        window.width = 361; // odd: its centre is truncated
        window.height = 120;
        window.borderStyle = c.style;
        // The two caption heights differ, so a style that used the wrong one would shift its
        // ClientStart on the y axis and fail.
        window.captionHeight = 20;
        window.smallCaptionHeight = 12;
        // An empty document and no excluded line leave the window's targets alone in the lists.
        const SnapTargets targets = snapTargets(Document(), window, std::nullopt);
        // Compared unsorted: for the window the order of the list is part of what is checked.
        EXPECT_EQ(describe(targets.x), describe(c.x));
        EXPECT_EQ(describe(targets.y), describe(c.y));
    }
}

// The window targets are where the language's variables put a coordinate, for every style.
TEST_F(SnappingTest, WindowTargetsAgreeWithTheLanguagesVariables) {
    for (TFormBorderStyle style : kBorderStyles) {
        SCOPED_TRACE(std::string(BorderStyleName(style)));
        SimulatedWindow window;
        // Both sizes are odd, so the centres agree only if snapTargets and the language round W/2
        // and H/2 the same way.
        window.width = 201;
        window.height = 99;
        window.borderStyle = style;
        window.captionHeight = 21;
        window.smallCaptionHeight = 14;
        // The leading R is the rectangle command and the rest are its four fields: X and C give
        // the left and top of the client area, R and B its right and bottom.
        const auto client = DescriptionLine("RX,C,R,B").fieldValues(window);
        // Here the rectangle only serves to evaluate four more expressions: the two centres, the
        // window's width and Y, the top of the caption. They are not meant as corners of a box.
        const auto rest = DescriptionLine("RW/2,H/2,W,Y").fieldValues(window);
        // The values are indexed and dereferenced below, so a wrong count must end the test here.
        ASSERT_EQ(client.size(), 4u);
        ASSERT_EQ(rest.size(), 4u);
        Targets x = {{0, Kind::WindowStart},
                     {*rest[2], Kind::WindowEnd},
                     {*rest[0], Kind::WindowCentre},
                     {*client[0], Kind::ClientStart},
                     {*client[2], Kind::ClientEnd}};
        Targets y = {{0, Kind::WindowStart},
                     {window.height, Kind::WindowEnd},
                     {*rest[1], Kind::WindowCentre},
                     {*client[1], Kind::ClientStart},
                     {*client[3], Kind::ClientEnd}};
        // Without a frame there is no caption, so no such target may be listed, whatever value Y
        // has. It is pushed last because the lists are compared in order.
        if (style != bsNone) y.push_back({*rest[3], Kind::CaptionTop});
        const SnapTargets targets = snapTargets(Document(), window, std::nullopt);
        EXPECT_EQ(describe(targets.x), describe(x));
        EXPECT_EQ(describe(targets.y), describe(y));
    }
}

TEST_F(SnappingTest, ShapeLinesGiveTheirBoxesCentresAndPointsButNotTheDraggedLine) {
    const Document document = Document::fromDescription("R10,20,W-10,H-5\r\n"  // 0: box 10..350 x 20..114
                                                        "X\r\n"                // 1: no shape
                                                        "L5,5,100,7,50,90\r\n" // 2: polygon
                                                        "TCC100,H-10,logo\r\n" // 3: its point only
                                                        "E0,0,W/2,50\r\n"      // 4: read-only, still known
                                                        "R0,0,1/0,5\r\n"       // 5: no handles
                                                        "R10,20,W-10,H-5\r\n"  // 6: the same as line 0
                                                        "L-7,-3,0,0,-7,0\r\n"  // 7: centres truncated
                                                        "R100,60,20,10");      // 8: corners swapped
    SimulatedWindow window;                                                    // 360 x 119
    const auto E = Kind::ShapeEdge, C = Kind::ShapeCentre;
    const struct {
        std::optional<size_t> exclude;
        Targets x, y;
    } cases[] = {
        {std::nullopt,
         {{-7, E, 7},
          {-3, C, 7},
          {0, E, 4},
          {5, E, 2},
          {10, E, 0},
          {20, E, 8},
          {50, E, 2},
          {52, C, 2},
          {60, C, 8},
          {90, C, 4},
          {100, E, 2},
          {180, E, 4},
          {180, C, 0},
          {350, E, 0}},
         {{-3, E, 7},
          {-1, C, 7},
          {0, E, 4},
          {5, E, 2},
          {7, E, 2},
          {10, E, 8},
          {20, E, 0},
          {25, C, 4},
          {35, C, 8},
          {47, C, 2},
          {50, E, 4},
          {60, E, 8},
          {67, C, 0},
          {90, E, 2},
          {109, E, 3},
          {114, E, 0}}},
        // Dragging line 0: its twin on line 6 gives the same targets.
        {0,
         {{-7, E, 7},
          {-3, C, 7},
          {0, E, 4},
          {5, E, 2},
          {10, E, 6},
          {20, E, 8},
          {50, E, 2},
          {52, C, 2},
          {60, C, 8},
          {90, C, 4},
          {100, E, 2},
          {180, E, 4},
          {180, C, 6},
          {350, E, 6}},
         {{-3, E, 7},
          {-1, C, 7},
          {0, E, 4},
          {5, E, 2},
          {7, E, 2},
          {10, E, 8},
          {20, E, 6},
          {25, C, 4},
          {35, C, 8},
          {47, C, 2},
          {50, E, 4},
          {60, E, 8},
          {67, C, 6},
          {90, E, 2},
          {109, E, 3},
          {114, E, 6}}},
        // Dragging the polygon: its points go, x = 100 now comes from the external region.
        {2,
         {{-7, E, 7},
          {-3, C, 7},
          {0, E, 4},
          {10, E, 0},
          {20, E, 8},
          {60, C, 8},
          {90, C, 4},
          {100, E, 3},
          {180, E, 4},
          {180, C, 0},
          {350, E, 0}},
         {{-3, E, 7},
          {-1, C, 7},
          {0, E, 4},
          {10, E, 8},
          {20, E, 0},
          {25, C, 4},
          {35, C, 8},
          {50, E, 4},
          {60, E, 8},
          {67, C, 0},
          {109, E, 3},
          {114, E, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exclude ? "dragging line " + std::to_string(*c.exclude) : "dragging none");
        const SnapTargets targets = snapTargets(document, window, c.exclude);
        // Sorted before comparing, since the order of shape targets is not fixed; the tables above
        // are written in that sorted order.
        EXPECT_EQ(describe(shapeTargets(targets.x)), describe(c.x));
        EXPECT_EQ(describe(shapeTargets(targets.y)), describe(c.y));
        // The window's own targets stay, whatever the lines.
        EXPECT_EQ(describe(windowTargets(targets.x)),
                  describe(snapTargets(Document(), window, std::nullopt).x));
    }
}

TEST_F(SnappingTest, TheNearestTargetWinsTiesGoByKindThenMovingCoordinate) {
    const auto E = Kind::ShapeEdge;
    // The cases fix the order of choice: the smallest distance first, then the kind, then the
    // index of the moving coordinate, then the place in the list. The grid comes after the other
    // kinds at equal distance, but wins when it is strictly nearer.
    const struct {
        std::string name;
        // Coordinates that move together, such as left, centre and right of a box. The result
        // names one by its index, and its delta is meant for them all: with 20, 60, 100 and
        // targets 105 and 63, the centre is 3 away and the right side 5, so the answer is index 1
        // by 3.
        std::vector<int32_t> moving;
        Targets targets;
        // The pitch; grid lines are its multiples, also below zero. Zero or less means no grid.
        int32_t grid;
        // Inclusive and fractional: a target 5 away is taken at 5 but not at 4.99. A negative
        // value refuses even a target at distance 0.
        double tolerance;
        std::string expected;
    } cases[] = {
        {"the nearest target", {13}, {{10, E, 1}, {14, E, 2}}, 0, 5, "moving 0 by 1 to 14 ShapeEdge line 2"},
        {"a target already reached keeps its guide",
         {14},
         {{14, Kind::ClientEnd}},
         0,
         5,
         "moving 0 by 0 to 14 ClientEnd line -1"},
        {"equal distance: the client area before a shape, whatever the list order",
         {13},
         {{16, E, 0}, {10, Kind::ClientStart}},
         0,
         5,
         "moving 0 by -3 to 10 ClientStart line -1"},
        {"equal distance: the window centre before the client area",
         {50},
         {{52, Kind::ClientStart}, {48, Kind::WindowCentre}},
         0,
         5,
         "moving 0 by -2 to 48 WindowCentre line -1"},
        {"equal distance: a window edge before the window centre",
         {50},
         {{48, Kind::WindowCentre}, {52, Kind::WindowEnd}},
         0,
         5,
         "moving 0 by 2 to 52 WindowEnd line -1"},
        {"equal distance: the caption before a shape's centre",
         {50},
         {{53, Kind::ShapeCentre, 3}, {47, Kind::CaptionTop}},
         0,
         5,
         "moving 0 by -3 to 47 CaptionTop line -1"},
        {"equal distance: a shape's edge before its centre",
         {50},
         {{53, Kind::ShapeCentre, 3}, {47, E, 4}},
         0,
         5,
         "moving 0 by -3 to 47 ShapeEdge line 4"},
        {"equal distance and kind: the earlier moving coordinate",
         {10, 50},
         {{48, E, 1}, {12, E, 0}},
         0,
         5,
         "moving 0 by 2 to 12 ShapeEdge line 0"},
        {"equal in all: the target listed first",
         {10},
         {{13, E, 4}, {7, E, 2}},
         0,
         5,
         "moving 0 by 3 to 13 ShapeEdge line 4"},
        {"the tolerance is inclusive",
         {10},
         {{15, Kind::WindowEnd}},
         0,
         5,
         "moving 0 by 5 to 15 WindowEnd line -1"},
        {"on either side", {10}, {{5, Kind::WindowStart}}, 0, 5, "moving 0 by -5 to 5 WindowStart line -1"},
        {"just beyond the tolerance", {10}, {{15, Kind::WindowEnd}}, 0, 4.99, "none"},
        {"a negative tolerance snaps nothing", {10}, {{10, Kind::WindowEnd}}, 0, -1, "none"},
        {"nothing to move", {}, {{0, Kind::WindowStart}}, 8, 5, "none"},
        {"the grid line above", {13}, {}, 8, 4, "moving 0 by 3 to 16 Grid line -1"},
        {"the grid line below", {11}, {}, 8, 4, "moving 0 by -3 to 8 Grid line -1"},
        {"the grid below zero", {-5}, {}, 8, 4, "moving 0 by -3 to -8 Grid line -1"},
        {"the grid below zero, upwards", {-3}, {}, 8, 4, "moving 0 by 3 to 0 Grid line -1"},
        {"two grid lines equally near: the lower", {12}, {}, 8, 4, "moving 0 by -4 to 8 Grid line -1"},
        {"the grid loses a tie to any target",
         {13},
         {{10, Kind::ShapeCentre, 0}},
         8,
         3,
         "moving 0 by -3 to 10 ShapeCentre line 0"},
        {"a nearer grid line beats a farther target",
         {13},
         {{9, Kind::WindowStart}},
         8,
         5,
         "moving 0 by 3 to 16 Grid line -1"},
        {"no grid without a pitch", {13}, {}, 0, 4, "none"},
        {"no grid for a negative pitch", {13}, {}, -8, 4, "none"},
        {"a box whose centre is nearest",
         {20, 60, 100},
         {{105, Kind::WindowEnd}, {63, Kind::ShapeCentre, 2}},
         0,
         5,
         "moving 1 by 3 to 63 ShapeCentre line 2"},
        {"a box whose right edge is nearest",
         {20, 60, 100},
         {{102, Kind::ClientEnd}, {56, Kind::ShapeCentre, 2}},
         0,
         5,
         "moving 2 by 2 to 102 ClientEnd line -1"},
        {"a box whose left edge is nearest",
         {20, 60, 100},
         {{17, E, 0}, {64, E, 1}},
         0,
         5,
         "moving 0 by -3 to 17 ShapeEdge line 0"},
        {"a box on the grid: centre and right equally near, the centre",
         {22, 61, 101},
         {},
         10,
         3,
         "moving 1 by -1 to 60 Grid line -1"},
        {"the largest coordinate: the grid line past the 32-bit range never wins",
         {kMax},
         {},
         1000,
         700,
         "moving 0 by -647 to 2147483000 Grid line -1"},
        {"a delta beyond 32 bits never wins", {kMin}, {{kMax, Kind::WindowEnd}}, 0, 1e10, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(snapAxis(c.moving, c.targets, c.grid, c.tolerance)), c.expected);
    }
}

// A polygon's corner is a target on both axes: a dragged point lands on it, unless it is
// the polygon being dragged.
TEST_F(SnappingTest, APointSnapsToAnotherShapesCornerOnBothAxes) {
    const Document document = Document::fromDescription("L10,10,200,10,100,90\r\nR0,0,W/2,50");
    SimulatedWindow window;
    // Without a frame the window's horizontal lines are 0, 59 and 119, none within 4 of y = 13, so
    // a snap on that axis can only come from the shapes or the grid.
    window.borderStyle = bsNone;
    const POINT dragged{198, 13};

    const PointSnap snap = snapPoint(dragged, snapTargets(document, window, 1), 0, 4);
    EXPECT_EQ(describe(snap.x), "moving 0 by 2 to 200 ShapeEdge line 0");
    EXPECT_EQ(describe(snap.y), "moving 0 by -3 to 10 ShapeEdge line 0");

    // Leaving out the polygon removes that corner. The nearest lines left are the rectangle's
    // right side at 180, 18 away, and its centre at y = 25, 12 away.
    const PointSnap own = snapPoint(dragged, snapTargets(document, window, 0), 0, 4);
    EXPECT_EQ(describe(own.x), "none");
    EXPECT_EQ(describe(own.y), "none");

    // The grid takes over on an axis without a target in reach.
    const PointSnap grid = snapPoint(dragged, snapTargets(document, window, 0), 5, 4);
    // With a pitch of 5, x goes from 198 to 200, the same place as the polygon's corner; the kind
    // and line -1 show that it was the grid that gave it.
    EXPECT_EQ(describe(grid.x), "moving 0 by 2 to 200 Grid line -1");
    // 15 is 2 away and 10 is 3 away, so y goes down to the grid line and not back to the height of
    // the corner.
    EXPECT_EQ(describe(grid.y), "moving 0 by 2 to 15 Grid line -1");
}

} // namespace
