#include "snapped_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_test_support.h"
#include "shape_handles.h"

namespace {

class SnappedDragTest : public ModelTest {
protected:
    // The line after dragging handle of line 0 of description by (dx, dy), snapping within
    // 5 px and no grid; "" when the drag edits nothing.
    std::string dragged(const std::string& description, int handle, int32_t dx, int32_t dy, int32_t grid = 0,
                        const SimulatedWindow* on = nullptr) const {
        const SimulatedWindow& window = on ? *on : Window;
        const Document document = Document::fromDescription(description);
        const SnapTargets targets = snapTargets(document, window, size_t(0));
        const SnappedDrag drag = snappedDragEdit(document, 0, handle, dx, dy, window, targets, grid, 5);
        if (!drag.command) return {};
        Document after = document;
        drag.command->apply(after);
        return after.line(0);
    }
    // 360 x 119 without a frame, so that the client area's edges are the window's: W/2 = 180,
    // H/2 = 59.
    SimulatedWindow Window = [] {
        SimulatedWindow w;
        w.borderStyle = bsNone;
        return w;
    }();
};

TEST_F(SnappedDragTest, ASnapToAWindowLineSetsTheCoordinatesAnchor) {
    const struct {
        const char* name;
        std::string description;
        int handle;
        int32_t dx, dy;
        std::string expected;
    } cases[] = {
        // The bottom-right corner dragged near the window's corner: W and H.
        {"corner to the window's corner", "U3,2,300,100,5,5", 2, 57, 17, "U3,2,W,H,5,5"},
        // The top-left corner near the origin: plain 0, 0.
        {"corner to the origin", "U3,2,300,100,5,5", 0, -1, -4, "U0,0,300,100,5,5"},
        // Beyond the tolerance nothing snaps and the anchors stay.
        {"too far to snap", "R10,10,300,100", 2, 40, 0, "R10,10,340,100"},
        // The whole box's centre near the window's centre line: centred on both sides.
        {"a box centred", "R100,10,240,50", kWholeShape, 12, 0, "RW/2-70,10,W/2+70,50"},
        // The whole box's right side on the right edge; its left keeps its plain number.
        {"a box's right side", "R100,10,300,50", kWholeShape, 57, 0, "R160,10,W,50"},
        // A polygon point: only its own coordinates.
        {"a polygon point", "L0,0,100,0,50,50", 2, 128, 7, "L0,0,100,0,W/2,H/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dragged(c.description, c.handle, c.dx, c.dy), c.expected);
    }
    // With a frame, the client area's edges are lines of their own: R and B.
    SimulatedWindow framed = Window;
    framed.borderStyle = bsSizeable;
    const RECT client = framed.clientRect();
    ASSERT_GE(framed.width - client.right, 3); // the window's edge lies beyond the tolerance's reach
    EXPECT_EQ(dragged("R10,10,100,50", 2, client.right - 2 - 100, 0, 0, &framed), "R10,10,R,50");
}

TEST_F(SnappedDragTest, ASnapToAShapeOrTheGridKeepsTheAnchor) {
    // The dragged box's left side lands on the other box's right side, 150.
    Document document = Document::fromDescription("R20,20,W-20,60\r\nR10,70,150,100");
    SnapTargets targets = snapTargets(document, Window, size_t(0));
    SnappedDrag drag = snappedDragEdit(document, 0, 0, 128, 0, Window, targets, 0, 5);
    ASSERT_TRUE(drag.command);
    drag.command->apply(document);
    EXPECT_EQ(document.line(0), "R150,20,W-20,60");
    ASSERT_TRUE(drag.snap.x.target);
    EXPECT_EQ(drag.snap.x.target->kind, SnapKind::ShapeEdge);
    EXPECT_EQ(drag.snap.x.target->line, 1);
    EXPECT_EQ(drag.dx, 130);
    // The grid: a far-anchored corner moved to the nearest multiple of 16 keeps W-n.
    EXPECT_EQ(dragged("R10,10,W-50,96", 2, -4, 0, 16), "R10,10,W-56,96");
}

TEST_F(SnappedDragTest, ANewShapeTakesTheAnchorsOfTheLinesItWasDrawnTo) {
    const std::vector<SnapTarget> x = {
        {360, SnapKind::WindowEnd}, {0, SnapKind::WindowStart}, {90, SnapKind::ShapeEdge}};
    const std::vector<SnapTarget> y = {{119, SnapKind::WindowEnd}, {59, SnapKind::WindowCentre}};
    using enum Anchor;
    EXPECT_EQ(anchorsOfDrawnShape(LineCommand::RoundRect, {0, 0, 360, 119, 5, 5}, x, y),
              (std::vector<Anchor>{Start, Start, End, End, Start, Start}));
    EXPECT_EQ(anchorsOfDrawnShape(LineCommand::Polygon, {90, 59, 360, 10, 5, 119}, x, y),
              (std::vector<Anchor>{Start, Centre, End, Start, Start, End}));
    // Written, the seed's outline.
    EXPECT_EQ(shapeLineText(LineCommand::RoundRect, {0, 0, 360, 119, 5, 5}, Window,
                            anchorsOfDrawnShape(LineCommand::RoundRect, {0, 0, 360, 119, 5, 5}, x, y)),
              "U0,0,W,H,5,5");
}

} // namespace
