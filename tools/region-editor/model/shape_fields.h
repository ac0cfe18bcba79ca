#pragma once
// What the Shape panel shows of a shape line — each coordinate with its value and what it is
// measured from, the operation that combines the shape with what comes before it. Its edits
// are line commands (edit_commands.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "description_line.h"
#include "document.h"
#include "simulated_window.h"

struct ShapeField {
    size_t index = 0; // into DescriptionLine::fields()
    std::string name; // "Left", "Corner width", "Point 2 y", "x"
    FieldAxis axis = FieldAxis::X;
    bool editable = false;
    std::optional<int32_t> value; // as the language evaluates it; nullopt when it cannot
    Anchor anchor = Anchor::Start;
    std::string text; // the field's text as written
};

// The fields of a shape line, named for the shape; empty for a line without fields.
std::vector<ShapeField> shapeFields(const DescriptionLine& line, const SimulatedWindow& window);

// "Rectangle", "Ellipse", "Rounded rectangle", "Polygon (alternate fill)", "Polygon (winding
// fill)", "External region"; empty for a line that is no shape.
std::string shapeKindName(LineCommand command);

// How the region of a shape line enters the result of its level, as the language
// evaluates it: the level's first region starts it (no operation applies); every later one
// is combined with what the level holds by the operation in force there (OR until an
// operation line at that level says otherwise; each block starts again with OR).
struct ShapeOperation {
    LineCommand operation = LineCommand::Or;
    bool first = true;
};
ShapeOperation operationInForce(const Document& document, size_t line);
