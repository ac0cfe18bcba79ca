/*
 * Checks how a line splits into named fields, which operation applies to a shape given the lines
 * before it, and how edits to a field or a fill mode are applied as commands and reverted. The
 * expected numbers rest on the size of the fixture's window.
 */
#include "shape_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "edit_commands.h"
#include "model_test_support.h"

namespace {

class ShapeFieldsTest : public ModelTest {
protected:
    SimulatedWindow Window; // 360 x 119
};

TEST_F(ShapeFieldsTest, NamesEachFieldWithItsValueAndAnchor) {
    const std::vector<ShapeField> fields = shapeFields(DescriptionLine("U10,W/2-5,W-10,H/3,5,6"), Window);
    ASSERT_EQ(fields.size(), 6u);
    // With W 360 and H 119, W/2-5 gives 180 - 5 = 175, W-10 gives 350 and H/3 gives 39, the
    // fraction dropped.
    const struct {
        const char* name;
        bool editable;
        std::optional<int32_t> value;
        Anchor anchor;
        const char* text;
    } expected[] = {
        {"Left", true, 10, Anchor::Start, "10"},
        // W/2 on a vertical coordinate is an expression: shown, not rewritten.
        {"Top", false, 175, Anchor::Start, "W/2-5"},
        {"Right", true, 350, Anchor::End, "W-10"},
        {"Bottom", false, 39, Anchor::Start, "H/3"},
        {"Corner width", true, 5, Anchor::Start, "5"},
        {"Corner height", true, 6, Anchor::Start, "6"},
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fields[i].index, i);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].editable, expected[i].editable);
        EXPECT_EQ(fields[i].value, expected[i].value);
        EXPECT_EQ(fields[i].anchor, expected[i].anchor);
        EXPECT_EQ(fields[i].text, expected[i].text);
    }
    // Point names count from 1 and indexes from 0, so index 2 is the x of point 2. Here W/2 stands
    // on a horizontal coordinate and so counts as the centre anchor. The division by zero leaves
    // its field without a value, but the field is still listed.
    const auto points = shapeFields(DescriptionLine("W0,0,W/2,H,10,1/0"), Window);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2].name, "Point 2 x");
    EXPECT_EQ(points[2].anchor, Anchor::Centre);
    EXPECT_EQ(points[5].name, "Point 3 y");
    EXPECT_EQ(points[5].value, std::nullopt); // the language cannot give it
    EXPECT_TRUE(shapeFields(DescriptionLine("D"), Window).empty());
}

TEST_F(ShapeFieldsTest, TellsTheOperationInForceAtTheShapesLevel) {
    const Document document =
        Document::fromDescription("R0,0,W,H\r\nD\r\nE5,5,20,20\r\n{\r\nR1,1,2,2\r\nX\r\nR3,3,4,4\r\n}\r\nE1,"
                                  "1,9,9\r\n\r\nA\r\n{\r\nR0,0,1,1");
    const struct {
        size_t line;
        LineCommand operation;
        bool first;
    } cases[] = {
        {0, LineCommand::Or, true},    // the first shape starts the outline
        {2, LineCommand::Diff, false}, // after D
        {4, LineCommand::Or, true},    // a block starts again: first, OR
        {6, LineCommand::Xor, false},  // X inside the block
        {8, LineCommand::Diff, false}, // the block's X does not leak out
        {12, LineCommand::Or, true},   // a block never closed still starts afresh
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ShapeOperation op = operationInForce(document, c.line);
        EXPECT_EQ(op.operation, c.operation);
        EXPECT_EQ(op.first, c.first);
    }
    // An empty block makes no region: the shape after it is still the first.
    const ShapeOperation afterEmpty =
        operationInForce(Document::fromDescription("{\r\n}\r\nD\r\nR0,0,5,5"), 3);
    // The two results are independent: D is reported even though no earlier shape exists for it to
    // cut.
    EXPECT_EQ(afterEmpty.operation, LineCommand::Diff);
    EXPECT_TRUE(afterEmpty.first);
}

TEST_F(ShapeFieldsTest, EditsAreCommandsThatUndo) {
    Document document = Document::fromDescription("R10,20,W-10,H-5 box\r\nl0,0,W,0,W/2,H");
    // Field 2 is the right edge, anchored to the window's right: 300 in a width of 360 becomes
    // W-60. The text after the fields stays.
    const EditCommand value = setFieldValue(document, 0, 2, 300, Window);
    value.apply(document);
    EXPECT_EQ(document.line(0), "R10,20,W-60,H-5 box");
    const EditCommand fill = setFillMode(document, 1, LineCommand::WindingPolygon);
    fill.apply(document);
    EXPECT_EQ(document.line(1), "w0,0,W,0,W/2,H"); // the letter's case kept
    // Asking for the mode the line already has gives the same line back instead of throwing.
    EXPECT_EQ(setFillMode(document, 1, LineCommand::WindingPolygon).newLines(),
              std::vector<std::string>{"w0,0,W,0,W/2,H"});
    // Reverting runs in the opposite order to applying, so each command meets the document as it
    // left it.
    fill.revert(document);
    value.revert(document);
    EXPECT_EQ(document.lines(), (std::vector<std::string>{"R10,20,W-10,H-5 box", "l0,0,W,0,W/2,H"}));
    // Refused in turn: a fill mode for a rectangle, a command that is no polygon fill, and a value
    // for a field holding the expression W/3.
    EXPECT_THROW(setFillMode(document, 0, LineCommand::Polygon), std::logic_error);
    EXPECT_THROW(setFillMode(document, 1, LineCommand::Rectangle), std::logic_error);
    EXPECT_THROW(setFieldValue(Document::fromDescription("R0,0,W/3,5"), 0, 2, 1, Window), std::logic_error);
}

} // namespace
