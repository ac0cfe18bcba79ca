/*
 * Checks how single lines of a region description are read and rewritten, mostly with tables of
 * text and expected result. A DescriptionLine is parsed from its text alone into a command and
 * fields; a window is needed only to turn fields into values, or a new value back into text.
 * Rewriting returns a new string and leaves the line as it was, so several expectations can share
 * one object. Written text is often parsed and evaluated again, which ties it to the values it
 * must stand for.
 */
#include "description_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_test_support.h"
#include "simulated_window.h"

namespace {

// The expected numbers below are worked out for this one window. Tests that need another width or
// border style change a copy, so Window keeps the size given here.
class DescriptionLineTest : public ModelTest {
protected:
    // 360 x 119, single border: client (3, 22)-(357, 116), so X=3 C=22 R=357 B=116 Y=3.
    SimulatedWindow Window;
};

struct CommandCase {
    std::string text;
    LineCommand command;
    // Stays true for a shape command with a wrong number of pieces, where fields is 0.
    bool shape;
    // Counts coordinates and corner sizes only: the name in an external region line is not a
    // field, so TCC100,50,logo has 2.
    size_t fields;
    // One field that is an expression makes the whole line not editable, although its fields are
    // still counted: R0,0,W/2+C,H has 4.
    bool editable;
};

// The command is recognised in either letter case, but only at the very start of the line. Polygon
// coordinates come in pairs, so L with five or seven numbers has no fields while L with six has
// them all.
TEST_F(DescriptionLineTest, ReadsTheCommandAndFieldsOfEveryKindOfLine) {
    const std::vector<CommandCase> cases = {
        {"", LineCommand::Empty, false, 0, false},
        {"R0,0,W,H", LineCommand::Rectangle, true, 4, true},
        {"r0,0,w,h", LineCommand::Rectangle, true, 4, true},
        {"E10,10,50,50", LineCommand::Ellipse, true, 4, true},
        {"U0,0,W,H,5,5", LineCommand::RoundRect, true, 6, true},
        {"L0,0,10,0,10,10", LineCommand::Polygon, true, 6, true},
        {"W0,0,10,0,10,10,0,10", LineCommand::WindingPolygon, true, 8, true},
        {"TCC100,50,logo", LineCommand::External, true, 2, true},
        {"A", LineCommand::And, false, 0, false},
        {"OR", LineCommand::Or, false, 0, false},
        {"xor", LineCommand::Xor, false, 0, false},
        {"DIFF", LineCommand::Diff, false, 0, false},
        {"{", LineCommand::OpenBlock, false, 0, false},
        {"}", LineCommand::CloseBlock, false, 0, false},
        {"Q1,2", LineCommand::Unknown, false, 0, false},
        {" R0,0,W,H", LineCommand::Unknown, false, 0, false}, // no blank may precede the command
        // Comma counts the language rejects: shown, but no handles.
        {"R0,0,10", LineCommand::Rectangle, true, 0, false},
        {"U0,0,10,10,5", LineCommand::RoundRect, true, 0, false},
        {"L0,0,10,0,10", LineCommand::Polygon, true, 0, false},
        {"L0,0,10,0,10,10,5", LineCommand::Polygon, true, 0, false},
        {"TLT5", LineCommand::External, true, 0, false},
        // Expressions are read-only.
        {"R0,0,W/2+C,H", LineCommand::Rectangle, true, 4, false},
        {"E0x10,0,20,20", LineCommand::Ellipse, true, 4, false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.text);
        const DescriptionLine line(c.text);
        EXPECT_EQ(line.command(), c.command);
        EXPECT_EQ(line.isShape(), c.shape);
        EXPECT_EQ(line.fields().size(), c.fields);
        EXPECT_EQ(line.editable(), c.editable);
    }
    // D alone is read as an operation just as DIFF is. A brace is a command of its own kind,
    // neither a shape nor an operation.
    EXPECT_TRUE(DescriptionLine("D").isOperation());
    EXPECT_FALSE(DescriptionLine("{").isOperation());
}

struct FieldCase {
    std::string piece;
    FieldAxis axis;
    bool editable;
    // The anchor and the offset are compared only for editable pieces; the Start and 0 in the
    // other rows are fillers.
    Anchor anchor;
    // For Start this is the coordinate itself, so -7 stays -7. For the other anchors it is what is
    // subtracted from the line measured from, so the sign is the reverse of the written one: W-10
    // has offset 10, and W+4 has -4.
    int32_t offset;
};

// An editable piece is a plain decimal number, or a reference belonging to the field's own axis,
// alone or followed by one signed decimal number. Anything else is an expression, even if its
// value would be the same: 4+X puts the number first, W/02 spells the 2 differently, W-10/2 goes
// on after the number. 2147483648 fails because it is one more than a 32-bit signed integer holds.
TEST_F(DescriptionLineTest, TellsEditableFieldsAndTheirAnchorFromExpressions) {
    // Each piece stands as the third field (a horizontal coordinate) or fourth (vertical).
    const std::vector<FieldCase> cases = {
        {"25", FieldAxis::X, true, Anchor::Start, 25},
        {"-7", FieldAxis::X, true, Anchor::Start, -7},
        {"W", FieldAxis::X, true, Anchor::End, 0},
        {"w-10", FieldAxis::X, true, Anchor::End, 10},
        {"W+4", FieldAxis::X, true, Anchor::End, -4},
        {"H-5", FieldAxis::Y, true, Anchor::End, 5},
        // The centre lines: only E/2 with the edge's own variable.
        {"W/2", FieldAxis::X, true, Anchor::Centre, 0},
        {"W/2-5", FieldAxis::X, true, Anchor::Centre, 5},
        {"w/2+3", FieldAxis::X, true, Anchor::Centre, -3},
        {"H/2+1", FieldAxis::Y, true, Anchor::Centre, -1},
        {"W/3", FieldAxis::X, false, Anchor::Start, 0},
        {"W/02", FieldAxis::X, false, Anchor::Start, 0},
        {"H/2", FieldAxis::X, false, Anchor::Start, 0},
        {"W/2*1", FieldAxis::X, false, Anchor::Start, 0},
        {"2/W", FieldAxis::X, false, Anchor::Start, 0},
        // The client area's edges and the caption's top, each on its own axis.
        {"X", FieldAxis::X, true, Anchor::ClientStart, 0},
        {"X+4", FieldAxis::X, true, Anchor::ClientStart, -4},
        {"r-2", FieldAxis::X, true, Anchor::ClientEnd, 2},
        {"C+1", FieldAxis::Y, true, Anchor::ClientStart, -1},
        {"B-4", FieldAxis::Y, true, Anchor::ClientEnd, 4},
        {"Y", FieldAxis::Y, true, Anchor::CaptionTop, 0},
        {"Y", FieldAxis::X, false, Anchor::Start, 0},
        {"C", FieldAxis::X, false, Anchor::Start, 0},
        {"R", FieldAxis::Y, false, Anchor::Start, 0},
        {"4+X", FieldAxis::X, false, Anchor::Start, 0},
        {"X-W", FieldAxis::X, false, Anchor::Start, 0},
        // H on a horizontal coordinate, W on a vertical one: expressions.
        {"H-5", FieldAxis::X, false, Anchor::Start, 0},
        {"W", FieldAxis::Y, false, Anchor::Start, 0},
        {"W/2+C", FieldAxis::X, false, Anchor::Start, 0},
        {"0x10", FieldAxis::X, false, Anchor::Start, 0},
        {"(5)", FieldAxis::X, false, Anchor::Start, 0},
        {"W-", FieldAxis::X, false, Anchor::Start, 0},
        {"--5", FieldAxis::X, false, Anchor::Start, 0},
        {"2147483648", FieldAxis::X, false, Anchor::Start, 0},
        {"W-10/2", FieldAxis::X, false, Anchor::Start, 0},
        {"-0x5", FieldAxis::X, false, Anchor::Start, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.piece);
        const bool vertical = c.axis == FieldAxis::Y;
        // The other three fields are plain numbers, so the piece under test can be found by its
        // index alone: 3 when vertical, 2 when horizontal.
        const std::string text = vertical ? "R0,0,10," + c.piece : "R0,0," + c.piece + ",10";
        const DescriptionLine line(text);
        // This has to stop the test, as the next statement indexes into the fields.
        ASSERT_EQ(line.fields().size(), 4u);
        const ParameterField& field = line.fields()[vertical ? 3 : 2];
        EXPECT_EQ(field.axis, c.axis);
        // start and length refer to the whole line, not to the piece, so they can be used to
        // replace the text in place.
        EXPECT_EQ(text.substr(field.start, field.length), c.piece);
        EXPECT_EQ(field.editable, c.editable);
        if (c.editable) {
            EXPECT_EQ(field.anchor, c.anchor);
            EXPECT_EQ(field.offset, c.offset);
        }
    }
}

TEST_F(DescriptionLineTest, AnEditableFieldEndsWhereTheLanguageStopsReading) {
    struct Case {
        std::string text;
        size_t index;
        std::string span;  // what the field is read from; the rest is ignored by the language
        int32_t value;     // what the language reads
        std::string moved; // the line with the value one more
    };
    // A field's span ends before the first character that cannot continue it, and the ignored
    // remainder survives a rewrite. W-4 is 360 - 4 = 356; one more is 357, which is written W-3
    // with " right edge" still behind it. In 10X the X is no part of the number, so only the
    // digits change.
    const std::vector<Case> cases = {
        {"R0,0,40),10", 2, "40", 40, "R0,0,41),10"},
        {"R0,0,W-4 right edge,10", 2, "W-4", 356, "R0,0,W-3 right edge,10"},
        {"R0,0,10,H+2(", 3, "H+2", 121, "R0,0,10,H+3("},
        {"R0,0,10X,10", 2, "10", 10, "R0,0,11X,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DescriptionLine line(c.text);
        const ParameterField& field = line.fields().at(c.index);
        EXPECT_TRUE(field.editable);
        EXPECT_EQ(c.text.substr(field.start, field.length), c.span);
        // The value evaluated for the window must agree with the shortened span, so the ignored
        // tail has no influence on it.
        EXPECT_EQ(line.fieldValues(Window)[c.index], c.value);
        EXPECT_EQ(line.withValue(c.index, c.value + 1, Window), c.moved);
    }
}

TEST_F(DescriptionLineTest, GivesEachFieldItsAxis) {
    auto axes = [](const std::string& text) {
        std::vector<FieldAxis> result;
        const DescriptionLine line(text);
        for (const ParameterField& f : line.fields()) result.push_back(f.axis);
        return result;
    };
    using enum FieldAxis;
    // Corner sizes have axes of their own instead of X and Y, which is what keeps the window's
    // edges from being used as anchors for them.
    EXPECT_EQ(axes("U0,0,W,H,5,6"), (std::vector<FieldAxis>{X, Y, X, Y, CornerWidth, CornerHeight}));
    EXPECT_EQ(axes("W0,0,10,0,10,10"), (std::vector<FieldAxis>{X, Y, X, Y, X, Y}));
    // The name after the second comma gets no axis, because it is not a field.
    EXPECT_EQ(axes("TLT1,2,NAME"), (std::vector<FieldAxis>{X, Y}));
    // A corner size is a size: W there is an expression, not an anchor.
    EXPECT_FALSE(DescriptionLine("U0,0,W,H,W,5").editable());
}

TEST_F(DescriptionLineTest, FieldValuesComeFromTheLanguageForTheWindow) {
    const DescriptionLine line("R-3,W-10,W/2+C,h");
    // W-10 on a vertical coordinate is an expression, but still a value.
    const std::vector<std::optional<int32_t>> expected = {-3, 350, 180 + 22, 119};
    // Each field yields one optional value: W-10 is 360 - 10 = 350, W/2+C is 180 + 22 = 202, and
    // the lower-case h is the height, 119.
    EXPECT_EQ(line.fieldValues(Window), expected);

    SimulatedWindow tool = Window;
    tool.borderStyle = bsToolWindow; // small caption: C = 3 + 15
    // Only the caption's height differs from Window: C drops from 22 to 18, while Y stays at 3
    // because the frame is the same.
    EXPECT_EQ(DescriptionLine("R0,0,C,Y").fieldValues(tool),
              (std::vector<std::optional<int32_t>>{0, 0, 18, 3}));
    // Values the language rejects have none; any other value is read whole.
    EXPECT_EQ(DescriptionLine("R0,W/0,(1,40000").fieldValues(Window),
              (std::vector<std::optional<int32_t>>{0, std::nullopt, std::nullopt, 40000}));
    EXPECT_EQ(DescriptionLine("R32767,-32767,32766,0").fieldValues(Window),
              (std::vector<std::optional<int32_t>>{32767, -32767, 32766, 0}));
}

TEST_F(DescriptionLineTest, ValuesFarBeyondTheWindowAreReadAndRewritten) {
    // Values are not clipped to the window or to a smaller integer type: W*1000 is 360 * 1000 =
    // 360000, and the last one is the largest 32-bit signed integer.
    EXPECT_EQ(DescriptionLine("R40000,-40000,W*1000,0x7FFFFFFF").fieldValues(Window),
              (std::vector<std::optional<int32_t>>{40000, -40000, 360000, 2147483647}));
    EXPECT_EQ(DescriptionLine("TLT-50000,H*1000,Logo").fieldValues(Window),
              (std::vector<std::optional<int32_t>>{-50000, 119000}));
    // A far value is as editable as a near one, and reads back as written.
    const DescriptionLine far("R40000,0,W+40000,H");
    ASSERT_TRUE(far.editable());
    // An empty entry, and a field past the end of the list, keep their text. The third field stays
    // tied to the right edge: 100360 - 360 = 100000, hence W+100000.
    const std::string moved = far.withValues({-70000, std::nullopt, 100360}, Window);
    EXPECT_EQ(moved, "R-70000,0,W+100000,H");
    EXPECT_EQ(DescriptionLine(moved).fieldValues(Window),
              (std::vector<std::optional<int32_t>>{-70000, 0, 100360, 119}));
}

struct RewriteCase {
    std::string line;
    // Counted from 0 over the fields, without the command or the alignment letters.
    size_t field;
    // The wanted coordinate in the window, not the number to be written: 300 in a field tied to W
    // becomes W-60.
    int32_t value;
    std::string expected;
};

// The new number is the distance from the anchor the field already has. For W-10 set to 365 the
// sign turns, since 365 - 360 = 5 gives W+5; for H-5 set to 119 the distance is 0, and the number
// is dropped to leave H alone.
TEST_F(DescriptionLineTest, RewritesOneNumberInPlaceKeepingItsAnchorAndTheRestOfTheLine) {
    const std::vector<RewriteCase> cases = {
        {"R10,20,W-10,H-5", 0, 12, "R12,20,W-10,H-5"},
        {"R10,20,W-10,H-5", 2, 300, "R10,20,W-60,H-5"},
        {"R10,20,W-10,H-5", 3, 119, "R10,20,W-10,H"},
        {"R10,20,W-10,H-5", 2, 365, "R10,20,W+5,H-5"},
        {"r10,20,w-10,h-5", 2, 340, "r10,20,w-20,h-5"}, // the variable's case is kept
        {"R10,20,30,40", 1, -6, "R10,-6,30,40"},
        {"R10,20,30,40 outline of the logo", 3, 45, "R10,20,30,45 outline of the logo"},
        {"R10,20,30,40)", 3, 45, "R10,20,30,45)"},
        {"U0,0,W,H,5,5", 4, 12, "U0,0,W,H,12,5"},
        {"L0,0,W,0,W/2,H", 2, 350, "L0,0,W-10,0,W/2,H"}, // a read-only field elsewhere stays
        {"TCC100,50,logo, with a comma", 0, 120, "TCC120,50,logo, with a comma"},
        {"TRBW-4,H,X", 1, 100, "TRBW-4,H-19,X"},
        {"TRB W-4,H,X", 1, 100, "TRB W-4,H-19,X"}, // x, led by a blank, is a syntax error
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.line + " field " + std::to_string(c.field));
        EXPECT_EQ(DescriptionLine(c.line).withValue(c.field, c.value, Window), c.expected);
    }
}

TEST_F(DescriptionLineTest, RewritingAnAnchoredValueFollowsTheWindowItWasMadeFor) {
    SimulatedWindow wide = Window;
    wide.width = 500;
    // The distance is taken from the window passed in: 500 - 480 = 20. On the 360 wide window the
    // same text therefore gives 360 - 20 = 340.
    const std::string moved = DescriptionLine("R0,0,W-10,H").withValue(2, 480, wide);
    EXPECT_EQ(moved, "R0,0,W-20,H");
    // The same line on the original window keeps its distance to the right edge.
    EXPECT_EQ(DescriptionLine(moved).fieldValues(Window)[2], 340);
}

TEST_F(DescriptionLineTest, NeverRewritesAnExpression) {
    const DescriptionLine line("R0,0,W/2+C,H");
    EXPECT_THROW(line.withValue(2, 10, Window), std::logic_error);
    EXPECT_THROW(line.withAnchor(2, Anchor::Start, Window), std::logic_error);
    // A single expression among the fields to be set makes the call throw, even though the other
    // three are plain numbers.
    EXPECT_THROW(line.withValues({1, 2, 3, 4}, Window), std::logic_error);
    // Its plain fields still can be.
    EXPECT_EQ(line.withValue(0, 4, Window), "R4,0,W/2+C,H");
}

// The value is evaluated first and then written against the new anchor: 350 is 10 short of the
// width 360, so it becomes W-10, and 100 is 19 short of 119, so H-19.
TEST_F(DescriptionLineTest, SwitchesAnAnchorKeepingTheValue) {
    const DescriptionLine line("U10,20,350,100,5,5");
    EXPECT_EQ(line.withAnchor(2, Anchor::End, Window), "U10,20,W-10,100,5,5");
    EXPECT_EQ(line.withAnchor(3, Anchor::End, Window), "U10,20,350,H-19,5,5");
    // Asking for the anchor a field already has gives back the same text.
    EXPECT_EQ(line.withAnchor(0, Anchor::Start, Window), line.text());
    EXPECT_EQ(DescriptionLine("R0,0,w-10,H").withAnchor(2, Anchor::Start, Window), "R0,0,350,H");
    // Field 4 is the corner width, which has no edge to be measured from.
    EXPECT_THROW(line.withAnchor(4, Anchor::End, Window), std::logic_error);
}

TEST_F(DescriptionLineTest, MeasuresFromTheCentreLinesBothWays) {
    // W/2 is 180 and H/2 is 59 for the 360 x 119 window.
    const DescriptionLine line("U10,20,350,100,5,5");
    // 10 - 180 = -170, so a coordinate left of the centre line gets a minus; 350 lies 170 to the
    // right and gets a plus.
    EXPECT_EQ(line.withAnchor(0, Anchor::Centre, Window), "UW/2-170,20,350,100,5,5");
    EXPECT_EQ(line.withAnchor(2, Anchor::Centre, Window), "U10,20,W/2+170,100,5,5");
    // H/2 is a whole-number division, 119 / 2 = 59, so 100 is written as 59 + 41.
    EXPECT_EQ(line.withAnchor(3, Anchor::Centre, Window), "U10,20,350,H/2+41,5,5");
    // A coordinate exactly on the centre line is written without a number.
    EXPECT_EQ(DescriptionLine("R180,0,10,59").withAnchor(3, Anchor::Centre, Window), "R180,0,10,H/2");
    const DescriptionLine centred("rw/2-170,H/2,W/2+170,H");
    // Going back to Start writes the plain value, 180 - 170 = 10. The command letter keeps its
    // lower case, and the other centred fields are untouched.
    EXPECT_EQ(centred.withAnchor(0, Anchor::Start, Window), "r10,H/2,W/2+170,H");
    EXPECT_EQ(centred.withAnchor(2, Anchor::End, Window), "rw/2-170,H/2,W-10,H");
    EXPECT_EQ(centred.withAnchor(1, Anchor::Start, Window), "rw/2-170,59,W/2+170,H");
    // Moving a centred coordinate keeps it centred, in its letter case.
    EXPECT_EQ(centred.withValue(0, 20, Window), "rw/2-160,H/2,W/2+170,H");
    // An odd width: the language's W/2 truncates, and so does the anchor.
    SimulatedWindow odd = Window;
    odd.width = 361;
    // 361 / 2 gives 180, and 1 more is 181. Had the anchor rounded up, the next expectation would
    // give W/2 without the +1, and the line would no longer match its value.
    EXPECT_EQ(DescriptionLine("R0,0,W/2+1,5").fieldValues(odd)[2], 181);
    EXPECT_EQ(DescriptionLine("R0,0,181,5").withAnchor(2, Anchor::Centre, odd), "R0,0,W/2+1,5");
}

TEST_F(DescriptionLineTest, MeasuresFromTheClientAreaAndTheCaption) {
    // The edges are taken from the window itself, so the expected text is computed instead of
    // written out.
    const RECT client = Window.clientRect();
    const int32_t captionTop = client.top - Window.captionBarHeight();
    // With a frame of width 0 the client edge would coincide with the window's edge, and X could
    // not be told from a plain coordinate.
    ASSERT_GT(client.left, 0);
    ASSERT_GT(captionTop, 0);
    const DescriptionLine line("R10,20,300,100");
    // Gives the signed text after a reference, nothing for distance 0. From the client's left edge
    // at 3 to 10 it is +7; from its right edge at 357 to 300 it is -57.
    auto distance = [](int32_t from, int32_t to) {
        const int32_t n = to - from;
        return n > 0 ? "+" + std::to_string(n) : n < 0 ? "-" + std::to_string(-n) : std::string();
    };
    EXPECT_EQ(line.withAnchor(0, Anchor::ClientStart, Window),
              "RX" + distance(client.left, 10) + ",20,300,100");
    EXPECT_EQ(line.withAnchor(2, Anchor::ClientEnd, Window),
              "R10,20,R" + distance(client.right, 300) + ",100");
    EXPECT_EQ(line.withAnchor(1, Anchor::ClientStart, Window),
              "R10,C" + distance(client.top, 20) + ",300,100");
    EXPECT_EQ(line.withAnchor(3, Anchor::ClientEnd, Window), "R10,20,300,B" + distance(client.bottom, 100));
    EXPECT_EQ(line.withAnchor(1, Anchor::CaptionTop, Window),
              "R10,Y" + distance(captionTop, 20) + ",300,100");
    // The caption's top is a vertical position, so a horizontal field refuses it.
    EXPECT_THROW(line.withAnchor(0, Anchor::CaptionTop, Window), std::logic_error);
    // Whatever the anchor, the value stays and the language agrees.
    for (size_t field = 0; field < 4; ++field)
        for (const Anchor anchor : anchorsFor(line.fields()[field].axis)) {
            SCOPED_TRACE(std::to_string(field) + " " + std::to_string(int(anchor)));
            const DescriptionLine anchored(line.withAnchor(field, anchor, Window));
            EXPECT_TRUE(anchored.fields()[field].editable);
            EXPECT_EQ(anchored.fields()[field].anchor, anchor);
            // Comparing the whole list also shows that the fields next to the changed one kept
            // their values.
            EXPECT_EQ(anchored.fieldValues(Window), line.fieldValues(Window));
        }
    // A window without a caption: X and C are the window's edges less the frame.
    SimulatedWindow bare = Window;
    bare.borderStyle = bsNone;
    EXPECT_EQ(DescriptionLine("R10,20,300,100").withAnchor(0, Anchor::ClientStart, bare), "RX+10,20,300,100");
    // X and C are 0 here, and R and B are the full width and height, so R-5 is 360 - 5 = 355 and B
    // is 119.
    EXPECT_EQ(DescriptionLine("RX+10,C+20,R-5,B").fieldValues(bare),
              (std::vector<std::optional<int32_t>>{10, 20, 355, 119}));
}

TEST_F(DescriptionLineTest, SetsSeveralFieldsAtOnce) {
    const DescriptionLine line("R10,20,W-10,H-5 box");
    // The list may be shorter than the fields: the second entry is empty and the fourth is absent,
    // and both fields keep their text. 351 is 360 - 9, hence W-9.
    EXPECT_EQ(line.withValues({11, std::nullopt, 351}, Window), "R11,20,W-9,H-5 box");
    // Five entries for four fields are too many, which is reported differently from setting an
    // expression.
    EXPECT_THROW(line.withValues({1, 2, 3, 4, 5}, Window), std::out_of_range);
}

TEST_F(DescriptionLineTest, ReadsTheExternalRegionCommand) {
    // The two letters after T are reported in upper case, whereas the name keeps its case and
    // everything after the second comma, including a comma of its own.
    const DescriptionLine line("tcb100,50,Logo, big");
    EXPECT_EQ(line.horizontalAlignment(), 'C');
    EXPECT_EQ(line.verticalAlignment(), 'B');
    EXPECT_EQ(line.externalName(), "Logo, big");
    ASSERT_EQ(line.fields().size(), 2u);
    EXPECT_EQ(line.fieldValues(Window), (std::vector<std::optional<int32_t>>{100, 50}));
}

TEST_F(DescriptionLineTest, WritesNewShapesWithTheirAnchors) {
    using enum Anchor;
    // The numbers passed in are window coordinates and the anchors decide only how they are
    // written: 350 becomes W-10 and 114 becomes H-5.
    EXPECT_EQ(shapeLineText(LineCommand::Rectangle, {10, 20, 350, 114}, Window, {Start, Start, End, End}),
              "R10,20,W-10,H-5");
    EXPECT_EQ(shapeLineText(LineCommand::Ellipse, {0, 0, 360, 119}, Window, {Start, Start, End, End}),
              "E0,0,W,H");
    // Corner sizes ignore anchors.
    EXPECT_EQ(shapeLineText(LineCommand::RoundRect, {0, 0, 40, 30, 5, 6}, Window,
                            {End, Start, Start, Start, End, End}),
              "UW-360,0,40,30,5,6");
    // Without a list of anchors the coordinates are written as plain numbers.
    EXPECT_EQ(shapeLineText(LineCommand::WindingPolygon, {0, 0, 10, 0, 10, 10}, Window), "W0,0,10,0,10,10");
    EXPECT_EQ(externalLineText('C', 'T', 40, -2, "LOGO"), "TCT40,-2,LOGO");
    EXPECT_EQ(commandLineText(LineCommand::Diff), "D");
    EXPECT_EQ(commandLineText(LineCommand::OpenBlock), "{");
    // An operation has no coordinates, so it cannot be written as a shape; commandLineText is for
    // such lines.
    EXPECT_THROW(shapeLineText(LineCommand::And, {}, Window), std::logic_error);
    // What is written reads back as the same values.
    const std::string text =
        shapeLineText(LineCommand::Rectangle, {-4, 3, 365, 119}, Window, {End, End, End, End});
    // Any coordinate can be tied to the far edge, even one beyond the near edge: -4 - 360 = -364
    // and 3 - 119 = -116.
    EXPECT_EQ(text, "RW-364,H-116,W+5,H");
    EXPECT_EQ(DescriptionLine(text).fieldValues(Window),
              (std::vector<std::optional<int32_t>>{-4, 3, 365, 119}));
}

} // namespace
