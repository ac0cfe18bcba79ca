#include "description_structure.h"

#include <stdexcept>
#include <utility>

#include "region_line_scan.h"
#include "shape_fields.h"

namespace {

using Kind = StructureNode::Kind;

// "line 4" or "lines 4–8", 1-based as the text pane numbers them.
std::string lineRange(size_t first, size_t last) {
    if (first == last) return "line " + std::to_string(first + 1);
    return "lines " + std::to_string(first + 1) + "\u2013" + std::to_string(last + 1);
}

std::string shapeLabel(const DescriptionLine& line) {
    const std::string& text = line.text();
    const std::string kind = shapeKindName(line.command());
    if (line.command() == LineCommand::External) {
        const auto& f = line.fields();
        const std::string x = text.substr(f[0].start, f[0].length);
        const std::string y = text.substr(f[1].start, f[1].length);
        return kind + " " + line.externalName() + " at " + x + "," + y + " (" + line.horizontalAlignment() +
               line.verticalAlignment() + ")";
    }
    return kind + " " + text.substr(1);
}

// One level while the lines are read: the nodes found so far and the language's state
// for the level.
struct Level {
    StructureNode block; // the block that opened the level (unused for the top level)
    std::vector<StructureNode> nodes;
    LineCommand operation = LineCommand::Or;
    bool hasRegion = false;  // a region reached the level: the next one is combined
    bool holdsShape = false; // some shape lies in the level or in a block inside it
};

// A shape or block entering level: how it is combined, and the level has a region after it
// when gives says so.
void enter(Level& level, StructureNode& node, bool gives) {
    node.first = !level.hasRegion;
    node.operation = node.first ? LineCommand::Or : level.operation;
    if (gives) level.hasRegion = true;
}

// The block of the innermost level closed at endLine and added to the level outside it.
void closeLevel(std::vector<Level>& levels, size_t endLine, bool closed) {
    Level inner = std::move(levels.back());
    levels.pop_back();
    StructureNode block = std::move(inner.block);
    block.endLine = endLine;
    block.closed = closed;
    block.children = std::move(inner.nodes);
    block.label = "Block (" + lineRange(block.line, endLine) + (closed ? ")" : ", never closed)");
    Level& outer = levels.back();
    // A block that is never closed is discarded by the language: it gives no region.
    enter(outer, block, closed && inner.holdsShape);
    outer.holdsShape = outer.holdsShape || inner.holdsShape;
    outer.nodes.push_back(std::move(block));
}

// Where a node lies: the list that holds it and its index there.
struct Place {
    const std::vector<StructureNode>* siblings = nullptr;
    size_t index = 0;
};

bool startsAt(const StructureNode& node, size_t line) {
    return node.line == line || (node.kind == Kind::Block && node.closed && node.endLine == line);
}

std::optional<Place> locate(const std::vector<StructureNode>& nodes, size_t line) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const StructureNode& node = nodes[i];
        if (startsAt(node, line)) return Place{&nodes, i};
        if (node.kind == Kind::Block && line > node.line && line <= node.endLine)
            return locate(node.children, line);
    }
    return std::nullopt;
}

void checkLine(const Document& document, size_t line) {
    if (line >= document.lineCount()) throw std::out_of_range("Line index out of range");
}

// A command that replaces the document's lines by lines, recording only the run that differs.
EditCommand linesReplaced(const Document& document, const std::vector<std::string>& lines,
                          std::string label) {
    const EditCommand diff = textEdit(document, lines, 0);
    return EditCommand(std::move(label), diff.first(), diff.oldLines(), diff.newLines());
}

} // namespace

std::string operationLabel(LineCommand operation) {
    switch (operation) {
    case LineCommand::Or: return "OR: adds the following shapes";
    case LineCommand::And: return "AND: keeps only where the following shapes overlap";
    case LineCommand::Xor: return "XOR: flips where the following shapes lie";
    case LineCommand::Diff: return "DIFF: cuts the following shapes out";
    default: return {};
    }
}

std::string operationExplanation(LineCommand operation) {
    std::string what;
    switch (operation) {
    case LineCommand::Or:
        what = "Each shape or block after this line adds its area to what its level holds";
        break;
    case LineCommand::And:
        what = "Each shape or block after this line keeps only the part of what its level holds that it "
               "overlaps";
        break;
    case LineCommand::Xor:
        what = "Each shape or block after this line adds where its level holds nothing and cuts out where it "
               "holds something";
        break;
    case LineCommand::Diff:
        what = "Each shape or block after this line is cut out of what its level holds";
        break;
    default: return {};
    }
    return what + ", up to the next operation line of the level or the end of its block. The first region of "
                  "a level is never combined: it starts the level.";
}

std::vector<StructureNode> describeStructure(const Document& document) {
    std::vector<Level> levels(1);
    for (size_t i = 0; i < document.lineCount(); ++i) {
        const DescriptionLine line = document.parsedLine(i);
        Level& level = levels.back();
        StructureNode node;
        node.line = node.endLine = i;
        node.operation = level.hasRegion ? level.operation : LineCommand::Or;
        switch (line.command()) {
        case LineCommand::Empty: continue;
        case LineCommand::OpenBlock: {
            Level inner;
            node.kind = Kind::Block;
            inner.block = std::move(node);
            levels.push_back(std::move(inner));
            continue;
        }
        case LineCommand::CloseBlock:
            if (levels.size() > 1) {
                closeLevel(levels, i, true);
                continue;
            }
            node.label = "'}' without '{'";
            break;
        case LineCommand::And:
        case LineCommand::Or:
        case LineCommand::Xor:
        case LineCommand::Diff:
            node.kind = Kind::Operation;
            node.operation = level.operation = line.command();
            node.label = operationLabel(line.command());
            break;
        case LineCommand::Unknown: node.label = "Unknown command: " + line.text(); break;
        default: {
            // A shape; the language rejects its form before it makes a region when the scan
            // finds an error (a wrong number of parameters, a T line too short).
            const RegionLineScan scan = ScanRegionLine(line.text());
            if (!scan.Error.empty()) {
                node.label = shapeKindName(line.command()) + " " + line.text().substr(1) + " \u2014 " +
                             std::string(scan.Error);
                break;
            }
            node.kind = Kind::Shape;
            node.label = shapeLabel(line);
            enter(level, node, true);
            level.holdsShape = true;
            break;
        }
        }
        level.nodes.push_back(std::move(node));
    }
    const size_t last = document.lineCount() - 1;
    while (levels.size() > 1) closeLevel(levels, last, false);
    return std::move(levels.front().nodes);
}

const StructureNode* findNode(const std::vector<StructureNode>& nodes, size_t line) {
    const std::optional<Place> place = locate(nodes, line);
    return place ? &(*place->siblings)[place->index] : nullptr;
}

std::optional<EditCommand> moveNode(const Document& document, size_t line, int direction) {
    checkLine(document, line);
    if (direction != -1 && direction != 1) throw std::invalid_argument("direction must be -1 or +1");
    const std::vector<StructureNode> nodes = describeStructure(document);
    const std::optional<Place> place = locate(nodes, line);
    if (!place) return std::nullopt;
    const std::vector<StructureNode>& siblings = *place->siblings;
    if (direction < 0 ? place->index == 0 : place->index + 1 >= siblings.size()) return std::nullopt;
    const StructureNode& a = siblings[direction < 0 ? place->index - 1 : place->index];
    const StructureNode& b = siblings[direction < 0 ? place->index : place->index + 1];
    if (!a.closed || !b.closed) return std::nullopt;
    // a, the gap between them, b  ->  b, the gap, a.
    const std::vector<std::string>& old = document.lines();
    const auto at = [&](size_t index) { return old.begin() + static_cast<std::ptrdiff_t>(index); };
    std::vector<std::string> lines(old.begin(), at(a.line));
    lines.insert(lines.end(), at(b.line), at(b.endLine + 1));
    lines.insert(lines.end(), at(a.endLine + 1), at(b.line));
    lines.insert(lines.end(), at(a.line), at(a.endLine + 1));
    lines.insert(lines.end(), at(b.endLine + 1), old.end());
    return linesReplaced(document, lines, direction < 0 ? "Move up" : "Move down");
}

std::optional<EditCommand> moveNodeTo(const Document& document, size_t line, size_t beforeLine) {
    checkLine(document, line);
    if (beforeLine > document.lineCount()) throw std::out_of_range("Line index out of range");
    const std::vector<StructureNode> nodes = describeStructure(document);
    const StructureNode* node = findNode(nodes, line);
    if (!node || !node->closed ||
        (node->kind == Kind::Other && document.parsedLine(node->line).command() == LineCommand::CloseBlock))
        return std::nullopt;
    if (beforeLine >= node->line && beforeLine <= node->endLine + 1) return std::nullopt;
    const std::vector<std::string>& old = document.lines();
    const auto at = [&](size_t index) { return old.begin() + static_cast<std::ptrdiff_t>(index); };
    const std::vector<std::string> moved(at(node->line), at(node->endLine + 1));
    std::vector<std::string> lines(old.begin(), at(node->line));
    lines.insert(lines.end(), at(node->endLine + 1), old.end());
    const size_t target = beforeLine < node->line ? beforeLine : beforeLine - moved.size();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(target), moved.begin(), moved.end());
    return linesReplaced(document, lines, "Move");
}
