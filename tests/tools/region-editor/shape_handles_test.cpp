/*
 * Checks how a shape line of a region description becomes draggable handles, and how moving or
 * re-anchoring those handles turns back into line text. The handle tests compare the points and
 * anchors shapeHandles computes for a fixed simulated window. The edit tests take an optional
 * EditCommand from dragEdit or anchorEdge, apply it to a copy of the Document and compare the
 * rewritten line. An empty optional means there is nothing to change, so it must be tested before
 * the command is used.
 */
#include "shape_handles.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_test_support.h"

namespace {

using Points = std::vector<POINT>;
using Anchors = std::vector<Anchor>;
using Layout = ShapeHandles::Layout;

class ShapeHandlesTest : public ModelTest {
protected:
    SimulatedWindow Window; // 360 x 119
};

TEST_F(ShapeHandlesTest, EachShapeShowsItsHandlesWithTheirAnchors) {
    using enum Anchor;
    // Points follow from the 360 x 119 window with integer division: H/2 is 59, so h/2+3 gives 62,
    // and W/3 gives 120. A box lists its corners clockwise from the top left, which is why the x
    // anchors read left, right, right, left while the y anchors read top, top, bottom, bottom.
    const struct {
        std::string line;
        ShapeHandles expected;
    } cases[] = {
        {"R10,20,W-10,H-5",
         {Layout::Box,
          {{10, 20}, {350, 20}, {350, 114}, {10, 114}},
          {Start, End, End, Start},
          {Start, Start, End, End},
          true}},
        {"u0,0,w,h,5,5",
         {Layout::Box,
          {{0, 0}, {360, 0}, {360, 119}, {0, 119}},
          {Start, End, End, Start},
          {Start, Start, End, End},
          true}},
        {"L0,0,W,0,10,H",
         {Layout::Points, {{0, 0}, {360, 0}, {10, 119}}, {Start, End, Start}, {Start, Start, End}, true}},
        {"TCC100,H-10,logo", {Layout::Points, {{100, 109}}, {Start}, {End}, true}},
        // The centre lines, each coordinate on its own.
        {"LW/2-10,0,w/2+10,H/2,W/2,h/2+3",
         {Layout::Points,
          {{170, 0}, {190, 59}, {180, 62}},
          {Centre, Centre, Centre},
          {Start, Centre, Centre},
          true}},
        // An expression is shown where it lies but its handles do not move; its field
        // counts as measured from 0.
        {"E0,0,W/3,50", {Layout::Box, {{0, 0}, {120, 0}, {120, 50}, {0, 50}}, Anchors(4), Anchors(4), false}},
        {"X", {}},
        {"E0,0,5", {}},     // wrong comma count: no fields
        {"R0,0,1/0,5", {}}, // a value the language cannot give
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ShapeHandles handles = shapeHandles(DescriptionLine(c.line), Window);
        EXPECT_EQ(handles.layout, c.expected.layout);
        // Fatal on purpose: the loop below indexes both vectors by the same i, so a length
        // mismatch would read past the end of the expected points.
        ASSERT_EQ(handles.points.size(), c.expected.points.size());
        for (size_t i = 0; i < handles.points.size(); ++i) {
            EXPECT_EQ(handles.points[i].x, c.expected.points[i].x) << "point " << i;
            EXPECT_EQ(handles.points[i].y, c.expected.points[i].y) << "point " << i;
        }
        EXPECT_EQ(handles.xAnchor, c.expected.xAnchor);
        EXPECT_EQ(handles.yAnchor, c.expected.yAnchor);
        EXPECT_EQ(handles.editable, c.expected.editable);
    }
}

// The handle number picks the fields to rewrite. A box corner owns one x field and one y field, a
// polygon point owns its own pair, and kWholeShape shifts them all. Only the offset changes: W-10
// moved by 5 becomes W-5, and a bare W moved by -5 becomes W-5 too.
TEST_F(ShapeHandlesTest, DraggingAHandleRewritesItsFieldsKeepingAnchors) {
    const struct {
        std::string name;
        std::string line;
        int handle;
        int32_t dx, dy;
        std::optional<std::string> expected; // nullopt: the drag edits nothing
    } cases[] = {
        {"top-left corner", "r10,10 ,W-10,100", 0, 5, 7, "r15,17 ,W-10,100"},
        {"top-right corner", "r10,10 ,W-10,100", 1, 5, 7, "r10,17 ,W-5,100"},
        {"bottom-right corner", "r10,10 ,W-10,100", 2, 5, 7, "r10,10 ,W-5,107"},
        {"bottom-left corner", "r10,10 ,W-10,100", 3, 5, 7, "r15,10 ,W-10,107"},
        {"corner of a rounded rectangle", "U0,0,W,H,5,5", 2, -10, -9, "U0,0,W-10,H-9,5,5"},
        {"the whole box", "E10,10,W-10,H-10", kWholeShape, -3, 4, "E7,14,W-13,H-6"},
        {"a polygon point", "L0,0,W,0,10,H", 1, -5, 3, "L0,0,W-5,3,10,H"},
        {"the whole polygon", "L0,0,W,0,10,H", kWholeShape, 1, 1, "L1,1,W+1,1,11,H+1"},
        {"an external region's handle moves it", "TLT5,5,logo", 0, 2, 3, "TLT7,8,logo"},
        {"a read-only field", "R0,0,W/3,50", 2, 1, 1, std::nullopt},
        {"a read-only shape", "R0,0,W/3,50", kWholeShape, 1, 1, std::nullopt},
        {"a point the polygon lacks", "L0,0,W,0,10,H", 3, 1, 1, std::nullopt},
        {"a corner a box lacks", "R0,0,5,5", 4, 1, 1, std::nullopt},
        {"no shape", "X", kWholeShape, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = Document::fromDescription(c.line);
        // The middle argument 0 is the zero-based line index. The edit comes back as a command and
        // the document stays as it was, so the result is read from a copy.
        const std::optional<EditCommand> edit = dragEdit(document, 0, c.handle, c.dx, c.dy, Window);
        ASSERT_EQ(edit.has_value(), c.expected.has_value());
        if (!edit) continue;
        Document dragged = document;
        edit->apply(dragged);
        // Comparing text rather than geometry also pins what a drag must leave alone: the
        // lower-case r and the blank before a comma in the first cases survive.
        EXPECT_EQ(dragged.line(0), *c.expected);
    }
}

// The handle a drag starts from is the corner the drag moves: each corner follows the
// mouse and the opposite corner stays.
TEST_F(ShapeHandlesTest, EveryBoxCornerFollowsTheMouseAndItsOppositeStays) {
    const Document document = Document::fromDescription("E10,20,W-30,H-40");
    // The corners start at (10,20), (330,20), (330,79) and (10,79). Dragging corner 2 by (6,-4)
    // should put it at (336,75) and leave corner 0 at (10,20).
    const ShapeHandles before = shapeHandles(document.parsedLine(0), Window);
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        const std::optional<EditCommand> edit = dragEdit(document, 0, corner, 6, -4, Window);
        ASSERT_TRUE(edit);
        Document dragged = document;
        edit->apply(dragged);
        const ShapeHandles after = shapeHandles(dragged.parsedLine(0), Window);
        ASSERT_EQ(after.points.size(), 4u);
        // With clockwise numbering the opposite corner is two steps on, and the modulo wraps it:
        // corner 3 is opposite corner 1.
        const auto i = size_t(corner), opposite = size_t((corner + 2) % 4);
        EXPECT_EQ(after.points[i].x, before.points[i].x + 6);
        EXPECT_EQ(after.points[i].y, before.points[i].y - 4);
        EXPECT_EQ(after.points[opposite].x, before.points[opposite].x);
        EXPECT_EQ(after.points[opposite].y, before.points[opposite].y);
        // Equal anchors show that the drag changed offsets without turning a field measured from
        // the far edge into a plain number, or the reverse.
        EXPECT_EQ(after.xAnchor, before.xAnchor);
        EXPECT_EQ(after.yAnchor, before.yAnchor);
    }
}

// The results are zero-based field indexes. A box edge maps to the single field that places it,
// but a polygon has no field per side, so Left and Right both select its x fields and Top its y
// fields.
TEST_F(ShapeHandlesTest, AnEdgesAnchorChangesTheFieldsOnThatSide) {
    using Fields = std::vector<size_t>;
    const struct {
        std::string line;
        WindowEdge edge;
        Fields expected;
    } cases[] = {
        {"R10,20,30,40", WindowEdge::Left, {0}},         {"R10,20,30,40", WindowEdge::Top, {1}},
        {"R10,20,30,40", WindowEdge::Right, {2}},        {"R10,20,30,40", WindowEdge::Bottom, {3}},
        {"U0,0,W,H,5,5", WindowEdge::Bottom, {3}},       {"L0,0,W,0,10,H", WindowEdge::Left, {0, 2, 4}},
        {"L0,0,W,0,10,H", WindowEdge::Right, {0, 2, 4}}, {"W0,0,W,0,10,H", WindowEdge::Top, {1, 3, 5}},
        {"TCC100,H-10,logo", WindowEdge::Bottom, {1}},   {"X", WindowEdge::Left, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " edge " + std::to_string(int(c.edge)));
        EXPECT_EQ(anchorFields(DescriptionLine(c.line), c.edge), c.expected);
    }
}

// Re-anchoring rewrites a field so that it gives the same pixel at the current window size: 300
// becomes W-60 because 360 - 60 = 300. For a polygon, fields already measured from the far edge
// stay as written, so W is kept while 10 becomes W-350.
TEST_F(ShapeHandlesTest, AnchoringAnEdgeKeepsTheShapeWhereItIs) {
    const struct {
        std::string line;
        WindowEdge edge;
        Anchor anchor;
        std::optional<std::string> expected; // nullopt: the line already reads so
    } cases[] = {
        {"R10,10,300,100", WindowEdge::Right, Anchor::End, "R10,10,W-60,100"},
        {"R10,10,W-60,100", WindowEdge::Right, Anchor::Start, "R10,10,300,100"},
        {"R10,10,W-60,100", WindowEdge::Right, Anchor::End, std::nullopt},
        {"L0,0,W,0,10,H", WindowEdge::Left, Anchor::End, "LW-360,0,W,0,W-350,H"},
        {"L0,0,W,0,10,H", WindowEdge::Top, Anchor::End, "L0,H-119,W,H-119,10,H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Document document = Document::fromDescription(c.line);
        const std::optional<EditCommand> edit = anchorEdge(document, 0, c.edge, c.anchor, Window);
        ASSERT_EQ(edit.has_value(), c.expected.has_value());
        if (!edit) continue;
        EXPECT_EQ(edit->label(), "Anchor");
        Document anchored = document;
        edit->apply(anchored);
        EXPECT_EQ(anchored.line(0), *c.expected);
        // The anchor is read back from the rewritten line, so the edit and followsFarEdge have to
        // agree on what counts as anchored.
        EXPECT_EQ(followsFarEdge(anchored.parsedLine(0), c.edge), c.anchor == Anchor::End);
    }
    // The left field here is a plain 0, yet the call throws: one expression such as W/3 makes the
    // whole shape read-only. Callers have to check for an editable shape first, since this is a
    // logic_error and not an empty result.
    EXPECT_THROW(
        anchorEdge(Document::fromDescription("R0,0,W/3,5"), 0, WindowEdge::Left, Anchor::End, Window),
        std::logic_error);
    EXPECT_THROW(anchorEdge(Document::fromDescription("X"), 0, WindowEdge::Left, Anchor::End, Window),
                 std::logic_error);
}

} // namespace
