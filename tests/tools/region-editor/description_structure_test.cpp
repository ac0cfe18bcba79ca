/*
 * Checks that a region description is read as a tree of shapes, operations and blocks, and that
 * nodes of that tree can be moved by editing its lines. A Document goes through describeStructure,
 * and outline flattens the resulting nodes into one string, so a whole tree is compared at once.
 * The move functions return an optional EditCommand, empty when the move is refused; the document
 * changes only when the command is applied, and revert must bring back the old lines. Line numbers
 * in nodes and calls count from 0, while the numbers in labels count from 1.
 */
#include "description_structure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "evaluation.h"
#include "model_test_support.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = StructureNode::Kind;

// Takes the lines as they stand, so the index of a string in a test's list is the line number that
// the nodes, findNode and the moves work with.
Document documentOf(const Lines& lines) {
    Document document;
    document.setLines(lines);
    return document;
}

// Covers the four commands that combine regions. The '!' for anything else appears in no expected
// tree, so a shape or block carrying some other command makes the comparison fail instead of
// passing unnoticed.
char operationLetter(LineCommand operation) {
    switch (operation) {
    case LineCommand::Or: return 'O';
    case LineCommand::And: return 'A';
    case LineCommand::Xor: return 'X';
    case LineCommand::Diff: return 'D';
    default: return '!';
    }
}

// A tree in one line: a shape "S<line>:<op>" with "*" when it is first at its level, a
// block "B<line>-<end>" ("?" when never closed) with its operation and children in
// brackets, an operation line "O<line>=<op>", anything else "?<line>".
std::string outline(const std::vector<StructureNode>& nodes) {
    std::string out;
    for (const StructureNode& node : nodes) {
        if (!out.empty()) out += ' ';
        // Built for every node but used only for shapes and blocks. An operation line prints its
        // own letter, and for kind Other the operation is not checked at all.
        const std::string combined =
            std::string(":") + operationLetter(node.operation) + (node.first ? "*" : "");
        switch (node.kind) {
        case Kind::Shape:
            out += "S" + std::to_string(node.line) + combined;
            // Checks a field the string leaves out. It has to be EXPECT here: a failing ASSERT
            // returns without a value, which does not compile in a function returning a string.
            EXPECT_EQ(node.endLine, node.line);
            break;
        case Kind::Block:
            out += "B" + std::to_string(node.line) + "-" + std::to_string(node.endLine) +
                   (node.closed ? "" : "?") + combined + "[" + outline(node.children) + "]";
            break;
        case Kind::Operation:
            out += "O" + std::to_string(node.line) + "=" + operationLetter(node.operation);
            EXPECT_FALSE(node.first);
            break;
        case Kind::Other: out += "?" + std::to_string(node.line); break;
        }
        if (node.kind != Kind::Block) {
            EXPECT_TRUE(node.children.empty());
        }
    }
    return out;
}

class DescriptionStructureTest : public ModelTest {};

TEST_F(DescriptionStructureTest, TreesFollowHowTheLanguageCombinesEachLevel) {
    const struct {
        const char* what;
        Lines lines;
        const char* tree;
    } cases[] = {
        {"operations and a block",
         {"R0,0,W,H", "D", "{", "E10,10,50,50", "X", "E30,10,70,50", "}"},
         "S0:O* O1=D B2-6:D[S3:O* O4=X S5:X]"},
        {"an operation inside a block leaves the level outside alone",
         {"R0,0,1,1", "A", "{", "X", "R0,0,2,2", "R0,0,3,3", "}", "R0,0,4,4"},
         "S0:O* O1=A B2-6:A[O3=X S4:O* S5:X] S7:A"},
        {"an operation before the first region does not combine it",
         {"d", "", "r0,0,10,10", "OR", "E0,0,5,5"},
         "O0=D S2:O* O3=O S4:O"},
        {"a block without a shape gives no region: the next shape is still first",
         {"{", "A", "{", "}", "}", "X", "R0,0,10,10", "R0,0,5,5"},
         "B0-4:O*[O1=A B2-3:O*[]] O5=X S6:O* S7:X"},
        {"a shape deep inside makes both blocks give a region",
         {"{", "{", "R0,0,1,1", "}", "}", "{", "}", "D", "{", "E0,0,1,1", "}"},
         "B0-4:O*[B1-3:O*[S2:O*]] B5-6:O[] O7=D B8-10:D[S9:O*]"},
        {"a block never closed holds every line to the end",
         {"R0,0,1,1", "D", "{", "R0,0,2,2", "{", "E0,0,3,3", ""},
         "S0:O* O1=D B2-6?:D[S3:O* B4-6?:O[S5:O*]]"},
        {"lines the language rejects",
         {"Q1", " R0,0,1,1", "}", "R0,0,10", "L0,0,1,1,2", "TLT", "R0,0,1,1", "}"},
         "?0 ?1 ?2 ?3 ?4 ?5 S6:O* ?7"},
        {"only empty lines", {"", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outline(describeStructure(documentOf(c.lines))), c.tree);
    }
}

TEST_F(DescriptionStructureTest, FirstAfterAnEmptyBlockIsWhatTheLanguageDoes) {
    // The D would cut the rectangle out of the empty block's region if the block gave one.
    const Document document = documentOf({"{", "}", "D", "R0,0,10,10"});
    Evaluation evaluation;
    evaluation.evaluate(document, SimulatedWindow());
    // Stops the test when the evaluation reports itself stale, so the boxes below are not compared
    // for a run that gave no current result.
    ASSERT_FALSE(evaluation.stale());
    EXPECT_EQ(evaluation.boxes(), (std::vector<RECT>{{0, 0, 10, 10}}));
    const auto nodes = describeStructure(document);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_TRUE(nodes[2].first);
}

TEST_F(DescriptionStructureTest, LabelsSayWhatEachLineIs) {
    const Lines lines = {
        "U0,0,W,H,5,5",
        "tcc100,H/2,Logo 2",
        "l0,0,10,0,5,5",
        "W0,0,1,0,1,1",
        "e1,2,3,4",
        "DIFF",
        "a",
        "x",
        "O",
        "Q1",
        "R0,0,10",
        "}",
        "{",
        "R0,0,1,1 <b>",
        "}",
        "{",
        "",
    };
    // The 17 lines give 14 nodes at the top level: the rectangle at index 13 is a child, the
    // bracket at 14 belongs to its block, and the empty last line gives nothing.
    const auto nodes = describeStructure(documentOf(lines));
    const char* const expected[] = {
        "Rounded rectangle 0,0,W,H,5,5",
        "External region Logo 2 at 100,H/2 (CC)",
        "Polygon (alternate fill) 0,0,10,0,5,5",
        "Polygon (winding fill) 0,0,1,0,1,1",
        "Ellipse 1,2,3,4",
        "DIFF: cuts the following shapes out",
        "AND: keeps only where the following shapes overlap",
        "XOR: flips where the following shapes lie",
        "OR: adds the following shapes",
        "Unknown command: Q1",
        "Rectangle 0,0,10 \u2014 Invalid number of parameters",
        "'}' without '{'",
        "Block (lines 13\u201315)",
        "Block (lines 16\u201317, never closed)",
    };
    // Has to stop the test on a mismatch: the loop runs to the size of nodes and would read past
    // the end of expected if there were more nodes than labels.
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i].label, expected[i]) << i;
    // The block opened at index 12 and closed at index 14; its label counts from 1 and says 13 to
    // 15.
    ASSERT_EQ(nodes[12].children.size(), 1u);
    EXPECT_EQ(nodes[12].children[0].label, "Rectangle 0,0,1,1 <b>");
    EXPECT_EQ(describeStructure(documentOf({"{"}))[0].label, "Block (line 1, never closed)");
    for (LineCommand op : {LineCommand::Or, LineCommand::And, LineCommand::Xor, LineCommand::Diff})
        EXPECT_NE(operationExplanation(op), "");
    // A shape command is no operation and gets an empty text, not an exception.
    EXPECT_EQ(operationExplanation(LineCommand::Rectangle), "");
}

TEST_F(DescriptionStructureTest, FindsTheNodeByItsFirstLineOrItsClosingBracket) {
    const auto nodes = describeStructure(documentOf({"R0,0,1,1", "", "{", "E0,0,1,1", "}", "{"}));
    const struct {
        size_t line;
        const char* label; // nullptr: no node
    } cases[] = {
        {0, "Rectangle 0,0,1,1"},
        {1, nullptr},
        {2, "Block (lines 3\u20135)"},
        {3, "Ellipse 0,0,1,1"},
        {4, "Block (lines 3\u20135)"},
        {5, "Block (line 6, never closed)"},
        {6, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Index 4 holds the "}" and gives the same block as index 2, while index 3 gives the
        // ellipse itself, not the block around it. Index 6 is one past the last line and gives
        // null, where the move functions throw.
        const StructureNode* node = findNode(nodes, c.line);
        // The null label must be handled before the comparison below, since comparing a string
        // with a null character pointer is undefined.
        if (!c.label) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->label, c.label);
    }
}

TEST_F(DescriptionStructureTest, MovesAShapeOrAWholeBlockPastItsNeighbour) {
    const Lines lines = {
        "R0,0,W,H",    // 0
        "D",           // 1
        "{",           // 2
        "E1,1,5,5",    // 3
        "X",           // 4
        "E2,2,6,6",    // 5
        "}",           // 6
        "",            // 7
        "U0,0,9,9,2,2" // 8
    };
    const struct {
        size_t line;
        int direction;
        const char* label;
        Lines result;
    } cases[] = {
        {8, -1, "Move up", {"R0,0,W,H", "D", "U0,0,9,9,2,2", "", "{", "E1,1,5,5", "X", "E2,2,6,6", "}"}},
        {2, +1, "Move down", {"R0,0,W,H", "D", "U0,0,9,9,2,2", "", "{", "E1,1,5,5", "X", "E2,2,6,6", "}"}},
        // The block's "}" stands for the block.
        {6, -1, "Move up", {"R0,0,W,H", "{", "E1,1,5,5", "X", "E2,2,6,6", "}", "D", "", "U0,0,9,9,2,2"}},
        {0, +1, "Move down", {"D", "R0,0,W,H", "{", "E1,1,5,5", "X", "E2,2,6,6", "}", "", "U0,0,9,9,2,2"}},
        // Inside the block, among its own nodes.
        {5, -1, "Move up", {"R0,0,W,H", "D", "{", "E1,1,5,5", "E2,2,6,6", "X", "}", "", "U0,0,9,9,2,2"}},
        {3, +1, "Move down", {"R0,0,W,H", "D", "{", "X", "E1,1,5,5", "E2,2,6,6", "}", "", "U0,0,9,9,2,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + std::to_string(c.direction));
        Document document = documentOf(lines);
        const std::optional<EditCommand> move = moveNode(document, c.line, c.direction);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->label(), c.label);
        move->apply(document);
        EXPECT_EQ(document.lines(), c.result);
        // The revert has to restore every line, the empty one included, not just the order of the
        // nodes.
        move->revert(document);
        EXPECT_EQ(document.lines(), lines);
    }
}

TEST_F(DescriptionStructureTest, RefusesMovesPastTheEndsOfALevel) {
    const Lines lines = {"R0,0,1,1", "{", "E0,0,1,1", "R0,0,2,2", "}", "", "D", "{", "R0,0,3,3"};
    const Document document = documentOf(lines);
    const struct {
        size_t line;
        int direction;
        bool allowed;
    } cases[] = {
        {0, -1, false}, // first of the document
        {2, -1, false}, // first of its block: it does not leave the block
        {3, +1, false}, // last of its block
        {5, -1, false}, // an empty line is no node
        {6, +1, false}, // the next one is a block never closed: it would swallow the D
        {7, -1, false}, // the block never closed itself
        {8, -1, false}, // alone in that block
        {6, -1, true},  {2, +1, true}, {4, +1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + std::to_string(c.direction));
        EXPECT_EQ(moveNode(document, c.line, c.direction).has_value(), c.allowed);
    }
    // A move that is merely impossible gives an empty optional, but arguments that make no sense
    // throw: 9 is one past the last line, and 2 is no direction.
    EXPECT_THROW(moveNode(document, 9, -1), std::out_of_range);
    EXPECT_THROW(moveNode(document, 0, 2), std::invalid_argument);
}

TEST_F(DescriptionStructureTest, MovesANodeBeforeAnyLineAcrossLevels) {
    const Lines lines = {
        "R0,0,W,H", // 0
        "{",        // 1
        "E1,1,5,5", // 2
        "}",        // 3
        "D",        // 4
        "{",        // 5
        "R1,1,2,2", // 6
        "}",        // 7
    };
    const struct {
        size_t line;
        size_t before;
        Lines result; // empty: refused
    } cases[] = {
        // Into the second block, at its end and at its start.
        {0, 7, {"{", "E1,1,5,5", "}", "D", "{", "R1,1,2,2", "R0,0,W,H", "}"}},
        {0, 6, {"{", "E1,1,5,5", "}", "D", "{", "R0,0,W,H", "R1,1,2,2", "}"}},
        // Out of a block to the end of the document.
        {6, 8, {"R0,0,W,H", "{", "E1,1,5,5", "}", "D", "{", "}", "R1,1,2,2"}},
        // A whole block into the other one, and to the top.
        {1, 7, {"R0,0,W,H", "D", "{", "R1,1,2,2", "{", "E1,1,5,5", "}", "}"}},
        {5, 0, {"{", "R1,1,2,2", "}", "R0,0,W,H", "{", "E1,1,5,5", "}", "D"}},
        // The block's "}" picks the block too.
        {3, 0, {"{", "E1,1,5,5", "}", "R0,0,W,H", "D", "{", "R1,1,2,2", "}"}},
        // Nowhere new, or inside itself.
        {1, 1, {}},
        {1, 4, {}},
        {1, 2, {}},
        {1, 3, {}},
        {4, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " before " + std::to_string(c.before));
        Document document = documentOf(lines);
        const std::optional<EditCommand> move = moveNodeTo(document, c.line, c.before);
        if (c.result.empty()) {
            EXPECT_FALSE(move.has_value());
            continue;
        }
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->label(), "Move");
        move->apply(document);
        EXPECT_EQ(document.lines(), c.result);
        move->revert(document);
        EXPECT_EQ(document.lines(), lines);
    }
    // The two limits differ by one: the target may equal the number of lines, 8, meaning the end,
    // so 9 throws. The line to move has to exist, so 8 already throws.
    EXPECT_THROW(moveNodeTo(documentOf(lines), 0, 9), std::out_of_range);
    EXPECT_THROW(moveNodeTo(documentOf(lines), 8, 0), std::out_of_range);
}

TEST_F(DescriptionStructureTest, NodesWhoseBracketsDoNotPairStayWhereTheyAre) {
    // Moving either would change which lines the blocks around them hold.
    const Document document = documentOf({"R0,0,1,1", "}", "E0,0,1,1", "{", "R0,0,2,2"});
    EXPECT_FALSE(moveNodeTo(document, 1, 5).has_value()); // a "}" without "{"
    EXPECT_FALSE(moveNodeTo(document, 3, 0).has_value()); // a block never closed
    // Its shapes may leave it, and a shape may go in.
    const auto out = moveNodeTo(document, 4, 0);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->newLines(), (Lines{"R0,0,2,2", "R0,0,1,1", "}", "E0,0,1,1", "{"}));
    const auto in = moveNodeTo(document, 0, 5);
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->newLines(), (Lines{"}", "E0,0,1,1", "{", "R0,0,2,2", "R0,0,1,1"}));
    EXPECT_FALSE(moveNodeTo(documentOf({""}), 0, 1).has_value()); // an empty line is no node
}

} // namespace
