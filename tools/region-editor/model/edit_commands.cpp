/*
 * Turns an edit of a region description into a command holding the lines before and after, or the
 * named regions before and after. The free functions take the document as const: they check the
 * request, work out the new text and return a command, and the document changes only when apply or
 * revert runs. EditedDocument first asks fits, then lets its undo stack call apply; revert expects
 * the document as apply left it. Successive commands of one drag or typing run are folded together
 * by mergeWith. Shape edits go through a parsed line, with coordinates evaluated for the given
 * window.
 */
#include "edit_commands.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

EditCommand::EditCommand(std::string label, size_t first, std::vector<std::string> oldLines,
                         std::vector<std::string> newLines, int mergeId)
    : label_(std::move(label)), first_(first), oldLines_(std::move(oldLines)), newLines_(std::move(newLines)),
      mergeId_(mergeId) {}

// The line members keep their defaults here, so first() is 0 and both line lists are empty;
// namedChange_ tells the other methods to ignore them.
EditCommand::EditCommand(std::string label, NamedRegions oldNamed, NamedRegions newNamed, int mergeId)
    : label_(std::move(label)), namedChange_(true), oldNamed_(std::move(oldNamed)),
      newNamed_(std::move(newNamed)), mergeId_(mergeId) {}

namespace {

// Lines [first, first + count) become replacement; the document keeps at least one line.
void replaceRun(Document& document, size_t first, size_t count, const std::vector<std::string>& replacement) {
    // Works on a copy and hands it over in one call at the end, so the range error below leaves
    // the document untouched.
    std::vector<std::string> lines = document.lines();
    // Compares by subtraction because first + count could wrap around in size_t; the first test
    // guarantees that the subtraction itself cannot.
    if (first > lines.size() || count > lines.size() - first)
        throw std::out_of_range("Line range out of range");
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(first);
    lines.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    // The position is computed afresh since erase invalidated the iterators from the erased place
    // onwards.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), replacement.begin(), replacement.end());
    document.setLines(std::move(lines));
}

std::vector<std::string> linesOf(const Document& document, size_t first, size_t count) {
    // With count 1 this refuses first == lineCount(), which is how replaceLine rejects an index
    // past the end; with count 0 that position is accepted.
    if (first > document.lineCount() || count > document.lineCount() - first)
        throw std::out_of_range("Line range out of range");
    const auto begin = document.lines().begin() + static_cast<std::ptrdiff_t>(first);
    return {begin, begin + static_cast<std::ptrdiff_t>(count)};
}

// Gate for the coordinate edits: a line index outside the document throws std::out_of_range from
// parsedLine, a line without usable fields std::logic_error.
DescriptionLine shapeLine(const Document& document, size_t index) {
    DescriptionLine line = document.parsedLine(index);
    if (!line.isShape() || line.fields().empty())
        throw std::logic_error("The line holds no shape with coordinates");
    return line;
}

// The values of the line's fields; a read-only field's value is of no use to a change.
std::vector<int32_t> valuesOf(const DescriptionLine& line, const SimulatedWindow& window) {
    std::vector<int32_t> values;
    for (const std::optional<int32_t>& value : line.fieldValues(window)) {
        // One field without a value refuses the whole change, rather than letting it count as 0
        // and shift the shape. Skipping it instead would break the pairing by index that moveShape
        // relies on.
        if (!value) throw std::logic_error("The line holds a value that cannot be evaluated");
        values.push_back(*value);
    }
    return values;
}

} // namespace

// Compares counts only, not the text. With 5 lines, first_ 4 and two old lines, 2 > 5 - 4, so the
// command does not fit.
bool EditCommand::fits(const Document& document) const {
    return namedChange_ ||
           (first_ <= document.lineCount() && oldLines_.size() <= document.lineCount() - first_);
}

void EditCommand::apply(Document& document) const {
    if (namedChange_)
        document.namedRegions() = newNamed_;
    else
        replaceRun(document, first_, oldLines_.size(), newLines_);
}

// The run to take out is as long as newLines_, because that is what apply put there; its length
// may differ from that of oldLines_.
void EditCommand::revert(Document& document) const {
    if (namedChange_)
        document.namedRegions() = oldNamed_;
    else
        replaceRun(document, first_, newLines_.size(), oldLines_);
}

// Folds next into this command and returns true, or returns false with this command unchanged. Id
// 0 never merges. The label and the old side stay those of the first command: "a" to "ab" followed
// by "ab" to "abc" becomes "a" to "abc".
bool EditCommand::mergeWith(const EditCommand& next) {
    if (mergeId_ == 0 || next.mergeId_ != mergeId_ || next.namedChange_ != namedChange_) return false;
    if (namedChange_) {
        if (next.oldNamed_ != newNamed_) return false;
        newNamed_ = next.newNamed_;
        return true;
    }
    // The next change must replace exactly what this one left, so that the merged step
    // goes from this one's old lines straight to the next one's new lines.
    if (next.first_ != first_ || next.oldLines_ != newLines_) return false;
    newLines_ = next.newLines_;
    return true;
}

EditCommand textEdit(const Document& document, const std::vector<std::string>& newLines, int mergeId) {
    const std::vector<std::string>& old = document.lines();
    // An empty list stands for one empty line, matching the document's rule of keeping at least
    // one.
    std::vector<std::string> target = newLines.empty() ? std::vector<std::string>(1) : newLines;
    // The run that differs: strip the common head and tail.
    size_t head = 0;
    while (head < old.size() && head < target.size() && old[head] == target[head]) ++head;
    // The tail may use only lines the head has not claimed, or the two would overlap when lines
    // repeat. Going from A, A to A, A, A gives head 2 and tail 0, recording one A inserted at 2;
    // an unbounded tail would make the old run's end precede its start.
    size_t tail = 0;
    while (tail < old.size() - head && tail < target.size() - head &&
           old[old.size() - 1 - tail] == target[target.size() - 1 - tail])
        ++tail;
    const auto h = static_cast<std::ptrdiff_t>(head), t = static_cast<std::ptrdiff_t>(tail);
    return EditCommand("Typing", head, {old.begin() + h, old.end() - t},
                       {target.begin() + h, target.end() - t}, mergeId);
}

EditCommand replaceLine(const Document& document, size_t index, std::string text, std::string label) {
    return EditCommand(std::move(label), index, linesOf(document, index, 1), {std::move(text)});
}

EditCommand insertLine(const Document& document, size_t index, std::string text, std::string label) {
    if (index > document.lineCount()) throw std::out_of_range("Line index out of range");
    // An empty document's only line is replaced rather than pushed down.
    if (document.lineCount() == 1 && document.line(0).empty())
        return EditCommand(std::move(label), 0, {""}, {std::move(text)});
    return EditCommand(std::move(label), index, {}, {std::move(text)});
}

EditCommand removeLines(const Document& document, size_t first, size_t count) {
    return EditCommand("Delete lines", first, linesOf(document, first, count), {});
}

EditCommand wrapInBlock(const Document& document, size_t first, size_t last) {
    // Must come before the count is computed: first 2 and last 1 would give a count of 0 and
    // quietly wrap nothing in an empty block.
    if (first > last) throw std::out_of_range("Line range out of range");
    std::vector<std::string> lines = linesOf(document, first, last - first + 1);
    std::vector<std::string> wrapped;
    wrapped.reserve(lines.size() + 2);
    wrapped.push_back(commandLineText(LineCommand::OpenBlock));
    // Copied rather than moved, because lines is still needed as the command's old side.
    wrapped.insert(wrapped.end(), lines.begin(), lines.end());
    wrapped.push_back(commandLineText(LineCommand::CloseBlock));
    return EditCommand("Wrap in block", first, std::move(lines), std::move(wrapped));
}

EditCommand setNamedRegions(const Document& document, NamedRegions named, int mergeId) {
    return EditCommand("Change named regions", document.namedRegions(), std::move(named), mergeId);
}

// Evaluates the fields for window, adds dx to X fields and dy to Y fields, and lets withValues
// write the line again. The values come from the line as it stands now, so during a drag dx and dy
// count from the last recorded position, not from where the drag began.
EditCommand moveShape(const Document& document, size_t index, int32_t dx, int32_t dy,
                      const SimulatedWindow& window) {
    const DescriptionLine line = shapeLine(document, index);
    const std::vector<int32_t> values = valuesOf(line, window);
    std::vector<std::optional<int32_t>> moved(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        switch (line.fields()[i].axis) {
        case FieldAxis::X: moved[i] = values[i] + dx; break;
        case FieldAxis::Y: moved[i] = values[i] + dy; break;
        // The entry stays nullopt, which tells withValues to leave that field alone.
        default: break; // corner sizes stay
        }
    }
    return EditCommand("Move shape", index, {line.text()}, {line.withValues(moved, window)}, kMergeDrag);
}

EditCommand resizeShape(const Document& document, size_t index, const RECT& box,
                        const SimulatedWindow& window) {
    const DescriptionLine line = shapeLine(document, index);
    switch (line.command()) {
    case LineCommand::Rectangle:
    case LineCommand::Ellipse:
    case LineCommand::RoundRect: break;
    default: throw std::logic_error("Only a rectangle, ellipse or rounded rectangle has a box");
    }
    // Only four values are passed, so the corner sizes that follow the box in a rounded rectangle
    // are not given new ones.
    return EditCommand("Resize shape", index, {line.text()},
                       {line.withValues({box.left, box.top, box.right, box.bottom}, window)}, kMergeDrag);
}

EditCommand setCorner(const Document& document, size_t index, int32_t width, int32_t height,
                      const SimulatedWindow& window) {
    const DescriptionLine line = shapeLine(document, index);
    if (line.command() != LineCommand::RoundRect)
        throw std::logic_error("Only a rounded rectangle has corners");
    return EditCommand(
        "Change corners", index, {line.text()},
        {line.withValues({std::nullopt, std::nullopt, std::nullopt, std::nullopt, width, height}, window)},
        kMergeDrag);
}

EditCommand movePolygonPoint(const Document& document, size_t index, size_t pointIndex, POINT point,
                             const SimulatedWindow& window) {
    const DescriptionLine line = shapeLine(document, index);
    if (!isPolygonCommand(line.command())) throw std::logic_error("Only a polygon has points");
    // Fields come in x, y pairs, so the test is on the index of the point's y. With 6 fields,
    // point 2 needs field 5 and passes; point 3 needs field 7 and throws.
    if (2 * pointIndex + 1 >= line.fields().size()) throw std::out_of_range("Point index out of range");
    // The list ends at the moved point's y, with earlier points left as nullopt. For point 1 it
    // has 4 entries, of which 2 and 3 are set.
    std::vector<std::optional<int32_t>> values(2 * pointIndex + 2);
    values[2 * pointIndex] = point.x;
    values[2 * pointIndex + 1] = point.y;
    return EditCommand("Move point", index, {line.text()}, {line.withValues(values, window)}, kMergeDrag);
}

EditCommand setFieldAnchor(const Document& document, size_t index, size_t fieldIndex, Anchor anchor,
                           const SimulatedWindow& window) {
    const DescriptionLine line = shapeLine(document, index);
    // No merge id is given, so each anchor change is an undo step of its own.
    return EditCommand("Change anchor", index, {line.text()}, {line.withAnchor(fieldIndex, anchor, window)});
}

EditCommand setFieldValue(const Document& document, size_t index, size_t field, int32_t value,
                          const SimulatedWindow& window) {
    const DescriptionLine line = document.parsedLine(index);
    // Unlike shapeLine, this does not refuse a shape without fields; the field index goes to
    // withValue as it is.
    if (!line.isShape()) throw std::logic_error("The line holds no shape");
    return replaceLine(document, index, line.withValue(field, value, window), "Edit value");
}

EditCommand setFillMode(const Document& document, size_t index, LineCommand command) {
    const DescriptionLine line = document.parsedLine(index);
    if (!isPolygonCommand(line.command())) throw std::logic_error("Only a polygon has a fill mode");
    if (!isPolygonCommand(command)) throw std::logic_error("Not a polygon command");
    // Only the first character is rewritten, so the points, spacing and anchors keep their exact
    // text.
    std::string text = line.text();
    const char letter = command == LineCommand::Polygon ? 'L' : 'W';
    // The command is the line's first character; its case is kept.
    const bool lower = text[0] >= 'a' && text[0] <= 'z';
    text[0] = lower ? static_cast<char>(letter - 'A' + 'a') : letter;
    return replaceLine(document, index, text, "Change fill mode");
}

namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

} // namespace

// Nothing before the chosen line changes, so the new shape ends up at line or at line + 1, and
// that index is returned for selection.
PlacedEdit placeShapeLine(const Document& document, size_t line, std::string text, std::string label) {
    if (isBlank(document.line(line)))
        return {replaceLine(document, line, std::move(text), std::move(label)), line};
    return {insertLine(document, line + 1, std::move(text), std::move(label)), line + 1};
}

PlacedEdit setOperation(const Document& document, size_t line, LineCommand operation) {
    if (!document.parsedLine(line).isShape()) throw std::logic_error("The line holds no shape");
    const std::string text = commandLineText(operation);
    // The line > 0 test must come first, as line - 1 would wrap around at 0.
    if (line > 0 && document.parsedLine(line - 1).isOperation())
        return {replaceLine(document, line - 1, text, "Set operation"), line};
    return {insertLine(document, line, text, "Set operation"), line + 1};
}

PlacedEdit insertEmptyBlock(const Document& document, size_t line) {
    std::vector<std::string> lines = document.lines();
    // The checked at() rejects a line outside the document before the iterator arithmetic below
    // depends on it.
    const bool blank = isBlank(lines.at(line));
    const size_t at = blank ? line : line + 1;
    if (blank) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                 {commandLineText(LineCommand::OpenBlock), "", commandLineText(LineCommand::CloseBlock)});
    return {textEdit(document, lines, 0), at + 1};
}
