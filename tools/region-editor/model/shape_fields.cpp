/*
 * Supplies the texts and values that describe a shape line, and works out which operation applies
 * to it. shapeFields joins a line's parsed fields with their values for a window, while
 * operationInForce replays the document's earlier lines and keeps a stack of block levels.
 */
#include "shape_fields.h"

namespace {

std::string fieldName(LineCommand command, size_t index) {
    static const char* const kBox[] = {"Left", "Top", "Right", "Bottom", "Corner width", "Corner height"};
    if (command == LineCommand::External) return index == 0 ? "x" : "y";
    // Coordinates alternate x and y, so index 3 is 3 / 2 + 1 = 2 and odd: "Point 2 y".
    if (isPolygonCommand(command))
        return "Point " + std::to_string(index / 2 + 1) + (index % 2 == 0 ? " x" : " y");
    return index < std::size(kBox) ? kBox[index] : std::to_string(index + 1);
}

} // namespace

std::vector<ShapeField> shapeFields(const DescriptionLine& line, const SimulatedWindow& window) {
    std::vector<ShapeField> fields;
    const auto values = line.fieldValues(window);
    for (size_t i = 0; i < line.fields().size(); ++i) {
        const ParameterField& f = line.fields()[i];
        ShapeField field;
        field.index = i;
        field.name = fieldName(line.command(), i);
        field.axis = f.axis;
        field.editable = f.editable;
        // Relies on fieldValues giving one entry per field, in the same order.
        field.value = values[i];
        field.anchor = f.editable ? f.anchor : Anchor::Start;
        field.text = line.text().substr(f.start, f.length);
        fields.push_back(std::move(field));
    }
    return fields;
}

std::string shapeKindName(LineCommand command) {
    switch (command) {
    case LineCommand::Rectangle: return "Rectangle";
    case LineCommand::Ellipse: return "Ellipse";
    case LineCommand::RoundRect: return "Rounded rectangle";
    case LineCommand::Polygon: return "Polygon (alternate fill)";
    case LineCommand::WindingPolygon: return "Polygon (winding fill)";
    case LineCommand::External: return "External region";
    default: return {};
    }
}

// The given line itself is not looked at, so the result is the state just before it. For a
// rectangle followed by an open block, a shape at index 2 gets OR and first = true, whatever the
// outer level holds.
ShapeOperation operationInForce(const Document& document, size_t line) {
    // One entry per open level, as the language keeps them.
    std::vector<ShapeOperation> levels(1);
    for (size_t i = 0; i < line && i < document.lineCount(); ++i) {
        const DescriptionLine parsed = document.parsedLine(i);
        if (parsed.isOperation()) {
            levels.back().operation = parsed.command();
        } else if (parsed.command() == LineCommand::OpenBlock) {
            levels.emplace_back();
        } else if (parsed.command() == LineCommand::CloseBlock) {
            // A closed block leaves a region at the level outside when a shape inside made
            // one; an empty block leaves none. A stray "}" is the language's error, not ours.
            if (levels.size() > 1) {
                // Read before pop_back destroys the inner level. The outer level's operation stays
                // as it was before the block.
                const bool made = !levels.back().first;
                levels.pop_back();
                if (made) levels.back().first = false;
            }
        } else if (parsed.isShape()) {
            levels.back().first = false;
        }
    }
    return levels.back();
}
