#pragma once
// Undoable changes of a document, headless: every change the editor makes — typing in
// the text pane, a shape added or moved with the mouse, a structure command — is one
// EditCommand pushed on the EditedDocument's undo stack, which applies it and can take
// it back.
//
// A command replaces a run of lines (old lines -> new lines), or the named regions (old
// list -> new list), recorded when the command is made, so undo and redo restore the
// exact text. Commands made for mouse work compute their new line from the document as
// it is when they are made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "simulated_window.h"

class EditCommand {
public:
    // Replaces lines [first, first + oldLines.size()) by newLines. label names the change
    // for the Undo and Redo menu items ("Move shape").
    EditCommand(std::string label, size_t first, std::vector<std::string> oldLines,
                std::vector<std::string> newLines, int mergeId = 0);
    // Replaces the named regions oldNamed by newNamed; the lines stay.
    EditCommand(std::string label, NamedRegions oldNamed, NamedRegions newNamed, int mergeId = 0);

    const std::string& label() const { return label_; }
    void apply(Document& document) const;
    void revert(Document& document) const;
    // Commands with the same nonzero mergeId that follow each other and touch the same
    // lines (or both the named regions) become one undo step (a drag, a run of typing in
    // one line or in a named region's fields).
    bool mergeWith(const EditCommand& next);

    size_t first() const { return first_; }
    const std::vector<std::string>& oldLines() const { return oldLines_; }
    const std::vector<std::string>& newLines() const { return newLines_; }
    bool changesNamedRegions() const { return namedChange_; }
    int mergeId() const { return mergeId_; }
    // True when the command's lines lie inside document (a named-region change always does).
    bool fits(const Document& document) const;

private:
    std::string label_;
    size_t first_ = 0;
    std::vector<std::string> oldLines_;
    std::vector<std::string> newLines_;
    bool namedChange_ = false;
    NamedRegions oldNamed_;
    NamedRegions newNamed_;
    int mergeId_;
};

// Merge ids of the commands that merge.
constexpr int kMergeTyping = 1;
constexpr int kMergeDrag = 2;
constexpr int kMergeNamedRegions = 3;

// Changes, as commands on document as it is now. Each throws std::out_of_range for a line
// outside the document and std::logic_error for a change the line does not allow (a
// read-only field, a line that is no shape).

// The whole text replaced (the text pane's edit): only the run of lines that differs is
// recorded. mergeId kMergeTyping merges consecutive typing.
EditCommand textEdit(const Document& document, const std::vector<std::string>& newLines,
                     int mergeId = kMergeTyping);
EditCommand replaceLine(const Document& document, size_t index, std::string text,
                        std::string label = "Edit line");
EditCommand insertLine(const Document& document, size_t index, std::string text,
                       std::string label = "Insert line");
EditCommand removeLines(const Document& document, size_t first, size_t count);
EditCommand wrapInBlock(const Document& document, size_t first, size_t last);
// The named regions replaced by named (added, removed, renamed, a field changed). mergeId
// kMergeNamedRegions merges consecutive edits, such as typing in a name field.
EditCommand setNamedRegions(const Document& document, NamedRegions named, int mergeId = kMergeNamedRegions);
// Moves the shape of line index by (dx, dy): every coordinate field changes, anchors kept.
EditCommand moveShape(const Document& document, size_t index, int32_t dx, int32_t dy,
                      const SimulatedWindow& window);
// Sets the box of an R, E or U line (its first four fields) to box, anchors kept.
EditCommand resizeShape(const Document& document, size_t index, const RECT& box,
                        const SimulatedWindow& window);
// Sets the corner ellipse of a U line.
EditCommand setCorner(const Document& document, size_t index, int32_t width, int32_t height,
                      const SimulatedWindow& window);
// Moves point pointIndex (0-based) of an L or W line to point.
EditCommand movePolygonPoint(const Document& document, size_t index, size_t pointIndex, POINT point,
                             const SimulatedWindow& window);
// Field field of shape line index set to value (its anchor kept): "Edit value".
EditCommand setFieldValue(const Document& document, size_t index, size_t field, int32_t value,
                          const SimulatedWindow& window);
// Polygon line index rewritten as command (Polygon: L, alternate fill; WindingPolygon: W),
// its points kept, the letter in its case. Throws std::logic_error for a line that is no
// polygon or a command that is none.
EditCommand setFillMode(const Document& document, size_t index, LineCommand command);
// Anchors field fieldIndex of line index to anchor, keeping its value for window.
EditCommand setFieldAnchor(const Document& document, size_t index, size_t fieldIndex, Anchor anchor,
                           const SimulatedWindow& window);

// Structure edits at the line the user is on, each with the line to select after it.
struct PlacedEdit {
    EditCommand command;
    size_t selectLine;
};

// A new shape's line: it takes the line when that is blank, else goes after it.
PlacedEdit placeShapeLine(const Document& document, size_t line, std::string text, std::string label);
// The shape of line gets operation (A, O, X, D): an operation line just before it is
// replaced, else one is inserted before it. Throws std::logic_error when line holds no
// shape (a new operation line is then placed with placeShapeLine).
PlacedEdit setOperation(const Document& document, size_t line, LineCommand operation);
// An empty block "{", "", "}": in place of line when that is blank, else after it; the
// caret goes to the block's empty line.
PlacedEdit insertEmptyBlock(const Document& document, size_t line);
