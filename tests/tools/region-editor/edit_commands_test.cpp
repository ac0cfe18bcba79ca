/*
 * Checks the functions that turn an edit into an EditCommand, and what happens when such a command
 * goes through EditedDocument and its undo stack. A test builds a command from the current
 * document, pushes it, and compares the lines; the document changes only on the push, so the next
 * command must be built after it. Pushes of a like kind can merge into one undo step until
 * closeStep ends that step, and much of the checking is about where those borders fall. The
 * fixture shares one document, one stack and one simulated window, whose size gives W and H their
 * values.
 */
#include "edit_commands.h"

#include "edited_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_test_support.h"

namespace {

using LineList = std::vector<std::string>;

class EditCommandsTest : public ModelTest {
protected:
    // Must stay declared before Doc and Stack: members are initialised in declaration order, and
    // both references are taken from this object.
    EditedDocument Edited;
    const Document& Doc = Edited.document();
    QUndoStack& Stack = Edited.undoStack();
    SimulatedWindow Window; // 360 x 119
    void Push(const EditCommand& command) { Edited.push(command); }
    // Replaces the whole document through reset instead of a push, so the starting text is not an
    // undo step. Tests rely on this when they expect canUndo to be false after undoing their own
    // edits.
    void SetLines(std::vector<std::string> lines) {
        Document document;
        document.setLines(std::move(lines));
        Edited.reset(std::move(document));
    }
};

struct ShapeEditCase {
    std::string name;
    std::string line;
    std::function<EditCommand(const Document&, const SimulatedWindow&)> make;
    std::string expected;
};

TEST_F(EditCommandsTest, MouseEditsRewriteNumbersInPlaceKeepingAnchors) {
    // An edit adds to the offset of a field and keeps what the field is measured from. Moving
    // R10,20,W-10,H-5 by (3, -4) gives 10+3=13, 20-4=16, W-10+3=W-7 and H-5-4=H-9. The spelling
    // stays as well: a lower-case h remains h, and text after the numbers is kept.
    const std::vector<ShapeEditCase> cases = {
        {"move a rectangle", "R10,20,W-10,H-5 body",
         [](const Document& d, const SimulatedWindow& w) { return moveShape(d, 0, 3, -4, w); },
         "R13,16,W-7,H-9 body"},
        {"move a rounded rectangle: corners stay", "U0,0,W,H,5,5",
         [](const Document& d, const SimulatedWindow& w) { return moveShape(d, 0, 2, 2, w); },
         "U2,2,W+2,H+2,5,5"},
        {"move a polygon", "w0,0,W,0,10,h",
         [](const Document& d, const SimulatedWindow& w) { return moveShape(d, 0, -1, 1, w); },
         "w-1,1,W-1,1,9,h+1"},
        {"move an external region", "TCC100,H-10,logo",
         [](const Document& d, const SimulatedWindow& w) { return moveShape(d, 0, 5, 5, w); },
         "TCC105,H-5,logo"},
        {"resize an ellipse", "E10,10,W-10,H-10",
         [](const Document& d, const SimulatedWindow& w) {
             // The new box is given in window pixels and written back through the anchors: with
             // W=360 and H=119, right 300 becomes W-60 and bottom 100 becomes H-19, while left and
             // top stay plain numbers.
             return resizeShape(d, 0, RECT{5, 6, 300, 100}, w);
         },
         "E5,6,W-60,H-19"},
        {"corners of a rounded rectangle", "U0,0,W,H,5,5",
         [](const Document& d, const SimulatedWindow& w) { return setCorner(d, 0, 12, 8, w); },
         "U0,0,W,H,12,8"},
        {"move a polygon point", "L0,0,W,0,W/2,H",
         [](const Document& d, const SimulatedWindow& w) {
             // Point 1 holds the fields W,0. Its new x of 350 is written as W-10 because
             // 360-10=350; its y has no anchor and becomes 7.
             return movePolygonPoint(d, 0, 1, POINT{350, 7}, w);
         },
         "L0,0,W-10,7,W/2,H"},
        {"anchor to the right edge", "R10,20,350,40",
         [](const Document& d, const SimulatedWindow& w) { return setFieldAnchor(d, 0, 2, Anchor::End, w); },
         "R10,20,W-10,40"},
    };
    for (const ShapeEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetLines({"O", c.line});
        // A copy, so that removing the "O" line leaves the real document alone.
        Document shifted = Doc;
        shifted.removeLines(0, 1);
        // The command for line 1 of Doc is made from a document whose line 0 it is.
        EditCommand command = c.make(shifted, Window);
        Push(EditCommand(command.label(), 1, command.oldLines(), command.newLines()));
        EXPECT_EQ(Doc.lines(), (LineList{"O", c.expected}));
        Stack.undo();
        EXPECT_EQ(Doc.lines(), (LineList{"O", c.line}));
    }
}

TEST_F(EditCommandsTest, ReadOnlyExpressionsRefuseMouseEdits) {
    // Three ways to be uneditable: a field that is an expression rather than an anchor with an
    // offset, a line that is an operation, and an ellipse with three numbers instead of four.
    SetLines({"R0,0,W/2+C,H", "X", "E0,0,5"});
    EXPECT_THROW(moveShape(Doc, 0, 1, 1, Window), std::logic_error);
    EXPECT_THROW(resizeShape(Doc, 0, RECT{0, 0, 5, 5}, Window), std::logic_error);
    EXPECT_THROW(moveShape(Doc, 1, 1, 1, Window), std::logic_error); // no shape
    EXPECT_THROW(moveShape(Doc, 2, 1, 1, Window), std::logic_error); // wrong comma count: no fields
    EXPECT_THROW(setCorner(Doc, 0, 1, 1, Window), std::logic_error);
    EXPECT_THROW(movePolygonPoint(Doc, 0, 0, POINT{1, 1}, Window), std::logic_error);
    EXPECT_THROW(moveShape(Doc, 3, 1, 1, Window), std::out_of_range);
    // The plain fields of the expression line can still be moved one by one.
    EXPECT_NO_THROW(movePolygonPoint(Document::fromDescription("L0,0,W/3,0,5,H"), 0, 2, POINT{1, 1}, Window));
    // Point 1 is the pair W/3,0, and its x is the expression, so this point alone is refused.
    EXPECT_THROW(movePolygonPoint(Document::fromDescription("L0,0,W/3,0,5,H"), 0, 1, POINT{1, 1}, Window),
                 std::logic_error);
    // The six numbers make points 0 to 2, so 3 is one past the last.
    EXPECT_THROW(movePolygonPoint(Document::fromDescription("L0,0,W/3,0,5,H"), 0, 3, POINT{1, 1}, Window),
                 std::out_of_range);
}

TEST_F(EditCommandsTest, UndoAndRedoWalkEveryStateBackAndForth) {
    // Each step, and the text it leaves.
    std::vector<LineList> states{Doc.lines()};
    Push(insertLine(Doc, 0, "R0,0,W,H"));
    states.push_back(Doc.lines());
    Push(insertLine(Doc, 1, "E10,10,50,50"));
    states.push_back(Doc.lines());
    Push(insertLine(Doc, 1, "X"));
    states.push_back(Doc.lines());
    Push(wrapInBlock(Doc, 1, 2));
    states.push_back(Doc.lines());
    Edited.closeStep();
    Push(moveShape(Doc, 3, 5, 0, Window));
    states.push_back(Doc.lines());
    Push(removeLines(Doc, 0, 1));
    states.push_back(Doc.lines());
    // A text edit is given the whole text the document should have, not just the change. Here only
    // the final "D" is new.
    Push(textEdit(Doc, {"{", "X", "E15,10,55,50", "}", "D"}));
    states.push_back(Doc.lines());

    EXPECT_EQ(states[1], LineList{"R0,0,W,H"}); // the empty line was taken, not pushed down
    EXPECT_EQ(states[4], (LineList{"R0,0,W,H", "{", "X", "E10,10,50,50", "}"}));
    EXPECT_EQ(states[5], (LineList{"R0,0,W,H", "{", "X", "E15,10,55,50", "}"}));
    EXPECT_EQ(Stack.undoText().toStdString(), "Typing");

    // Eight recorded states mean seven steps. Reaching state 0 exactly when canUndo turns false
    // also shows that none of the seven pushes merged with another.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Stack.canUndo());
        Stack.undo();
        EXPECT_EQ(Doc.lines(), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(Stack.canUndo());
    // With everything undone, the next redo is the very first push, so its label is the one shown.
    EXPECT_EQ(Stack.redoText().toStdString(), "Insert line");
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Stack.canRedo());
        Stack.redo();
        EXPECT_EQ(Doc.lines(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(Stack.canRedo());

    // A new change after undoing drops what could have been redone.
    Stack.undo();
    // Two undos from state 7 lead to state 5, which is what the undo after the replacement must
    // return to.
    Stack.undo();
    Push(replaceLine(Doc, 0, "R1,1,W,H"));
    EXPECT_FALSE(Stack.canRedo());
    Stack.undo();
    EXPECT_EQ(Doc.lines(), states[5]);
}

TEST_F(EditCommandsTest, ADragIsOneUndoStep) {
    SetLines({"R10,10,20,20"});
    // Each move is built from the document the previous one left, so the offsets add up to (5,
    // 10): 10,10,20,20 becomes 15,20,25,30.
    for (int i = 0; i < 5; ++i) Push(moveShape(Doc, 0, 1, 2, Window));
    EXPECT_EQ(Doc.lines(), LineList{"R15,20,25,30"});
    Edited.closeStep(); // the button was released
    // The two resizes merge as the moves did. The first undo therefore drops both and lands on the
    // end of the move, and the second drops all five moves.
    Push(resizeShape(Doc, 0, RECT{15, 20, 40, 40}, Window));
    Push(resizeShape(Doc, 0, RECT{15, 20, 45, 45}, Window));
    Stack.undo();
    EXPECT_EQ(Doc.lines(), LineList{"R15,20,25,30"});
    Stack.undo();
    EXPECT_EQ(Doc.lines(), LineList{"R10,10,20,20"});
    EXPECT_FALSE(Stack.canUndo());
}

TEST_F(EditCommandsTest, TypingIsOneStepPerLine) {
    SetLines({"R0,0,W,H", ""});
    for (const char* text : {"E", "E1", "E1,", "E1,1"}) Push(textEdit(Doc, {"R0,0,W,H", text}));
    Push(textEdit(Doc, {"R0,0,W,H", "E1,1", ""})); // Enter: a new line
    Push(textEdit(Doc, {"R0,0,W,H", "E1,1", "X"}));
    EXPECT_EQ(Stack.undoText().toStdString(), "Typing");
    // The new line and what was typed on it are one step, the first line's typing another.
    Stack.undo();
    EXPECT_EQ(Doc.lines(), (LineList{"R0,0,W,H", "E1,1"}));
    Stack.undo();
    EXPECT_EQ(Doc.lines(), (LineList{"R0,0,W,H", ""}));
    EXPECT_FALSE(Stack.canUndo());
    // A text edit records only the lines that differ.
    const EditCommand edit =
        textEdit(Document::fromDescription(Lines({"a", "b", "c", "d"})), {"a", "x", "y", "d"});
    EXPECT_EQ(edit.first(), 1u);
    EXPECT_EQ(edit.oldLines(), (LineList{"b", "c"}));
    EXPECT_EQ(edit.newLines(), (LineList{"x", "y"}));
}

TEST_F(EditCommandsTest, TheSavedStateIsKnownAcrossUndoAndRedo) {
    EXPECT_FALSE(Edited.modified());
    Push(insertLine(Doc, 0, "R0,0,W,H"));
    EXPECT_TRUE(Edited.modified());
    Edited.setClean();
    EXPECT_FALSE(Edited.modified());
    // Typing after a save starts a new step: undo returns to the saved text.
    Push(textEdit(Doc, {"R0,0,W,H1"}));
    // Merges with the edit before it, so the single undo below goes straight back to the saved
    // text.
    Push(textEdit(Doc, {"R0,0,W,H12"}));
    EXPECT_TRUE(Edited.modified());
    Stack.undo();
    EXPECT_EQ(Doc.lines(), LineList{"R0,0,W,H"});
    EXPECT_FALSE(Edited.modified());
    Stack.undo();
    EXPECT_TRUE(Edited.modified());
    Stack.redo();
    EXPECT_FALSE(Edited.modified());
    // Undo past the save, then a new change: the saved state cannot come back.
    Stack.undo();
    // This gives the same text as the saved one, yet the document counts as modified: the saved
    // state is a place in the undo history, and this push discarded the step that led to it.
    // Comparing texts would give a different answer here.
    Push(insertLine(Doc, 0, "R0,0,W,H"));
    EXPECT_TRUE(Edited.modified());
    Stack.undo();
    EXPECT_TRUE(Edited.modified());
}

TEST_F(EditCommandsTest, NamedRegionChangesAreUndoneLikeText) {
    Push(insertLine(Doc, 0, "TLT0,0,Logo"));
    NamedRegions named;
    named.items.push_back(NamedRegion{"L", NamedRegion::Source::Description, "E0,0,9,9"});
    // The command takes the complete set of named regions, so the local copy is changed and pushed
    // again for each edit.
    Push(setNamedRegions(Doc, named));
    // Typing the rest of the name: one step with the adding.
    named.items[0].name = "Lo";
    Push(setNamedRegions(Doc, named));
    named.items[0].name = "Logo";
    Push(setNamedRegions(Doc, named));
    Edited.closeStep();
    // The step was closed just before, so this change stands alone: the first undo brings the
    // width back to -1, the value it has when none is given, and keeps the name "Logo".
    named.items[0].width = 20;
    Push(setNamedRegions(Doc, named));
    EXPECT_EQ(Stack.undoText().toStdString(), "Change named regions");

    Stack.undo();
    EXPECT_EQ(Doc.namedRegions().items.at(0).width, -1);
    EXPECT_EQ(Doc.namedRegions().items.at(0).name, "Logo");
    // Undoes the adding and both renames together, which leaves no named region at all.
    Stack.undo();
    EXPECT_TRUE(Doc.namedRegions().items.empty());
    EXPECT_EQ(Doc.lines(), LineList{"TLT0,0,Logo"}); // the lines are not touched
    Stack.redo();
    Stack.redo();
    EXPECT_EQ(Doc.namedRegions(), named);
    // A text edit after a named-region edit is a step of its own.
    Push(textEdit(Doc, {"TLT1,0,Logo"}));
    Stack.undo();
    EXPECT_EQ(Doc.lines(), LineList{"TLT0,0,Logo"});
    EXPECT_EQ(Doc.namedRegions(), named);
}

// Where a structure command puts its line, and the line it selects after it.
TEST_F(EditCommandsTest, StructureEditsTakeABlankLineOrGoBesideTheSelectedOne) {
    const struct {
        std::string name;
        LineList lines;
        std::function<PlacedEdit(const Document&)> make;
        LineList expected;
        size_t selected;
    } cases[] = {
        {"a shape on a blank line takes it",
         {"R0,0,W,H", " "},
         [](const Document& d) { return placeShapeLine(d, 1, "E1,1,5,5", "Add shape"); },
         {"R0,0,W,H", "E1,1,5,5"},
         1},
        {"a shape goes after a line in use",
         {"R0,0,W,H", "X"},
         [](const Document& d) { return placeShapeLine(d, 0, "E1,1,5,5", "Add shape"); },
         {"R0,0,W,H", "E1,1,5,5", "X"},
         1},
        {"an operation goes before its shape",
         {"R0,0,W,H", "E1,1,5,5"},
         [](const Document& d) { return setOperation(d, 1, LineCommand::Xor); },
         {"R0,0,W,H", "X", "E1,1,5,5"},
         2},
        {"an operation replaces the one before its shape",
         {"R0,0,W,H", "X", "E1,1,5,5"},
         [](const Document& d) { return setOperation(d, 2, LineCommand::Diff); },
         {"R0,0,W,H", "D", "E1,1,5,5"},
         2},
        {"an operation before the first shape",
         {"E1,1,5,5"},
         [](const Document& d) { return setOperation(d, 0, LineCommand::And); },
         {"A", "E1,1,5,5"},
         1},
        {"a block in place of a blank line",
         {"R0,0,W,H", "", "X"},
         [](const Document& d) { return insertEmptyBlock(d, 1); },
         {"R0,0,W,H", "{", "", "}", "X"},
         2},
        {"a block after a line in use",
         {"R0,0,W,H", "X"},
         [](const Document& d) { return insertEmptyBlock(d, 0); },
         {"R0,0,W,H", "{", "", "}", "X"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLines(c.lines);
        // Built before the push, so selectLine has to foresee where the line will be once the
        // command is applied.
        const PlacedEdit edit = c.make(Doc);
        Push(edit.command);
        EXPECT_EQ(Doc.lines(), c.expected);
        EXPECT_EQ(edit.selectLine, c.selected);
        Stack.undo();
        EXPECT_EQ(Doc.lines(), c.lines);
    }
    // The only line is itself an operation, so there is no shape to set one for.
    EXPECT_THROW(setOperation(Document::fromDescription("X"), 0, LineCommand::Or), std::logic_error);
}

} // namespace
