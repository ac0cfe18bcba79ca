#pragma once
// DescriptionLine: one line of a description read the way the editor needs it — its
// command, and for the shape commands the span, axis and anchor of each coordinate — so
// that a shape can be found from its line and a line rewritten from a moved shape. The
// line is read by the language's own scan (ScanRegionLine) and each coordinate by its
// expression reader (RegionExpression), so the editor reads exactly what a form would.
//
// A field is editable when the language reads it as one of
//   n | -n            anchored to the left/top edge (Anchor::Start)
//   V | V-n | V+n     anchored to what the variable V names: the right/bottom edge (W for
//                     a horizontal coordinate, H for a vertical one: Anchor::End), the
//                     client area's left/top (X, C: Anchor::ClientStart) or right/bottom
//                     (R, B: Anchor::ClientEnd), the caption bar's top (Y, vertical only:
//                     Anchor::CaptionTop)
//   E/2 | E/2-n | E/2+n   anchored to the window's centre line (Anchor::Centre), E being
//                     W or H as for Anchor::End
// with n decimal digits up to 2147483647, and reads nothing after it (the language
// ignores the rest of the piece, so rewriting keeps it, e.g. a comment after a blank).
// Any other text (W/2+C, 0x10, 4+X, (5)) is an expression the editor shows but never
// rewrites.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdi/gdi.h"
#include "region_line_scan.h"

class SimulatedWindow;

enum class LineCommand {
    Empty,          // nothing on the line
    Rectangle,      // R l,t,r,b
    Ellipse,        // E l,t,r,b
    RoundRect,      // U x1,y1,x2,y2,w,h
    Polygon,        // L x1,y1,...,xn,yn (ALTERNATE)
    WindingPolygon, // W x1,y1,...,xn,yn (WINDING)
    External,       // T h v x,y,name
    And,            // A
    Or,             // O
    Xor,            // X
    Diff,           // D
    OpenBlock,      // {
    CloseBlock,     // }
    Unknown,        // any other first character (the language rejects it)
};

// R, E, U: a shape given by its box (left, top, right, bottom, and for U the corners).
constexpr bool isBoxCommand(LineCommand command) {
    return command == LineCommand::Rectangle || command == LineCommand::Ellipse ||
           command == LineCommand::RoundRect;
}
// L, W: a polygon given by its points.
constexpr bool isPolygonCommand(LineCommand command) {
    return command == LineCommand::Polygon || command == LineCommand::WindingPolygon;
}

// What a coordinate is measured from: the window's left/top edge (a plain number), its
// right/bottom edge, its centre line, the client area's left/top or right/bottom edge, or
// the caption bar's top (vertical coordinates only).
enum class Anchor { Start, End, Centre, ClientStart, ClientEnd, CaptionTop };
// What a field measures: a horizontal or vertical coordinate, or the width or height of
// the rounded rectangle's corner ellipse (a size: never anchored to an edge).
enum class FieldAxis { X, Y, CornerWidth, CornerHeight };

struct ParameterField {
    // Span in the line's text: what the language reads of the piece, up to where it stops
    // (for a piece it rejects, the whole piece).
    size_t start = 0;
    size_t length = 0;
    FieldAxis axis = FieldAxis::X;
    bool editable = false;
    Anchor anchor = Anchor::Start; // meaningful when editable
    // Editable: n of "n" (Start); for the other anchors n of "V-n" ("V+n" gives -n), so that
    // the value is the anchor's position less the offset.
    int32_t offset = 0;
};

class DescriptionLine {
public:
    explicit DescriptionLine(std::string text);

    const std::string& text() const { return text_; }
    LineCommand command() const { return command_; }
    // Commands that leave a region: R, E, U, L, W, T.
    bool isShape() const;
    // A, O, X, D.
    bool isOperation() const;

    // The coordinate fields of a shape command in order (for T: x and y only). Empty for
    // other commands, and for a shape whose commas the language would reject (wrong
    // count): such a line is shown but has no handles.
    const std::vector<ParameterField>& fields() const { return fields_; }
    // True when the line is a shape and every one of its fields is editable: its handles
    // may move. A shape with a read-only field is selectable, not editable.
    bool editable() const;
    // T only: the two alignment letters as written (upper-cased) and the name as written.
    char horizontalAlignment() const { return hAlign_; }
    char verticalAlignment() const { return vAlign_; }
    const std::string& externalName() const { return externalName_; }

    // The values of the fields for window, each evaluated by the language (nullopt for a
    // piece the language rejects or that divides by zero).
    std::vector<std::optional<int32_t>> fieldValues(const SimulatedWindow& window) const;

    // The line with field index set to value, keeping its anchor (an End field is written
    // as E-n, E or E+n for window), the letter case of its edge variable, and every other
    // character of the line. Throws std::logic_error for a read-only field.
    std::string withValue(size_t index, int32_t value, const SimulatedWindow& window) const;
    // The line with several fields set at once: values[i] for field i where it holds a
    // value (values may be shorter than fields()). Throws as withValue.
    std::string withValues(const std::vector<std::optional<int32_t>>& values,
                           const SimulatedWindow& window) const;
    // The line with field index anchored to anchor at the same value for window. Corner
    // sizes have no anchor; throws std::logic_error for them, for read-only fields and for
    // an anchor the field's axis does not have (CaptionTop on a horizontal coordinate).
    std::string withAnchor(size_t index, Anchor anchor, const SimulatedWindow& window) const;

private:
    void parseFields();
    // The field's value from its own editable text (n, -n, E, E-n, E+n) for window.
    int32_t editableValue(const ParameterField& field, const SimulatedWindow& window) const;
    // The line with each (field index, new text) pair replaced in the text.
    std::string replaced(std::vector<std::pair<size_t, std::string>> pieces) const;

    std::string text_;
    LineCommand command_ = LineCommand::Empty;
    std::vector<ParameterField> fields_;
    // The whole piece of each field, as the language evaluates it.
    std::vector<RegionSpan> pieces_;
    char hAlign_ = 0, vAlign_ = 0;
    std::string externalName_;
};

// The text of a coordinate measured from anchor for window: "n", or the anchor's variable
// with the distance to it ("W-n", "W/2+n", "X+n"; "W" alone on the edge). Corner sizes
// are always "n". Throws std::logic_error for an anchor the axis does not have.
std::string coordinateText(int32_t value, FieldAxis axis, Anchor anchor, const SimulatedWindow& window);
// The position anchor stands for on axis for window, as the language evaluates it (0 for
// Start); throws std::logic_error for an anchor the axis does not have.
int32_t anchorPosition(Anchor anchor, FieldAxis axis, const SimulatedWindow& window);
// True when a coordinate on axis may be measured from anchor (corner sizes: Start only).
bool anchorFits(Anchor anchor, FieldAxis axis);
// The anchors a coordinate on axis may take, in the order the editor offers them.
std::vector<Anchor> anchorsFor(FieldAxis axis);

// The line of a new shape: command R, E, U, L or W with its values in the order the
// language reads them, each anchored as anchors says (missing entries: Start).
std::string shapeLineText(LineCommand command, const std::vector<int32_t>& values,
                          const SimulatedWindow& window, const std::vector<Anchor>& anchors = {});
// The line of a new external region: "T" h v x "," y "," name.
std::string externalLineText(char horizontal, char vertical, int32_t x, int32_t y, const std::string& name);
// The one-letter line of an operation or block command ("O", "A", "X", "D", "{", "}").
std::string commandLineText(LineCommand command);
