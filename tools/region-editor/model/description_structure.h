#pragma once
// The structure of a description as an outline: the shapes, blocks and operation lines of
// each level in order, each block holding the nodes of its own level, with how each shape
// or block enters the result of its level. Moving a node in the outline is one undoable
// command that moves its lines (a block from its "{" to its "}").
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "description_line.h"
#include "document.h"
#include "edit_commands.h"

struct StructureNode {
    enum class Kind { Shape, Block, Operation, Other };
    Kind kind = Kind::Other;
    // 0-based; for a block the line of its "{".
    size_t line = 0;
    // A block's "}", or the document's last line when the block is never closed; line for
    // the other kinds.
    size_t endLine = 0;
    // A block: closed by its own "}". Every other kind: true.
    bool closed = true;
    // A shape or block: the operation that combines its region into its level (Or for the
    // first region of the level, which is not combined). An operation line: the operation it
    // sets. Other: what a shape in its place would be combined by.
    LineCommand operation = LineCommand::Or;
    // A shape or block that starts its level's result: no region came before it at its
    // level. A block that holds no shape gives no region, so the node after it may still be
    // first; a shape is taken to give one (an external region that is missing when the
    // description runs gives none).
    bool first = false;
    // "Rounded rectangle 0,0,W,H,5,5", "Block (lines 4–8)", "DIFF: cuts the following
    // shapes out", "Unknown command: Q1".
    std::string label;
    // A block's nodes.
    std::vector<StructureNode> children;
};

// The nodes of the top level. Empty lines are skipped; a line the language rejects (an
// unknown command, a shape with the wrong number of parameters, a "}" without "{") is Other.
std::vector<StructureNode> describeStructure(const Document& document);

// The short text of an operation line ("DIFF: cuts the following shapes out") and the
// longer explanation shown with it; empty for a command that is no operation.
std::string operationLabel(LineCommand operation);
std::string operationExplanation(LineCommand operation);

// The node that starts at line (or a closed block whose "}" is at line), or nullptr when
// no node does (an empty line, a line outside the document).
const StructureNode* findNode(const std::vector<StructureNode>& nodes, size_t line);

// The node at line (its first line, or a block's "}") moved past its neighbour at the same
// level, before it (direction -1: "Move up") or after it (+1: "Move down"). A block moves
// and counts as one neighbour with all its lines; an operation line is a neighbour too.
// Empty lines between the two stay where they are. nullopt when the node is the first (the
// last) of its level, when line starts no node, and when either of the two is a block
// that is never closed (it holds every line after it). Throws std::out_of_range for a line
// outside the document.
std::optional<EditCommand> moveNode(const Document& document, size_t line, int direction);

// The lines of the node at line moved so that they come before beforeLine (lineCount():
// to the end), within the same level or into another one: "Move". nullopt when nothing
// would change, when beforeLine lies inside the node itself, when line starts no node, and
// for a node whose brackets do not pair up (a block never closed, a "}" without "{"), as
// moving it would change which lines the other blocks hold. Throws std::out_of_range for a
// line outside the document or beforeLine past its end.
std::optional<EditCommand> moveNodeTo(const Document& document, size_t line, size_t beforeLine);
