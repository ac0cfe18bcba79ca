#include "description_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <utility>

#include "editor_context.h"
#include "region_expression.h"
#include "simulated_window.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

namespace {

// The editor's name of each of the language's commands.
constexpr std::array<std::pair<LineCommand, RegionCommand>, 14> kCommands{{
    {LineCommand::Empty, RegionCommand::rcNone},
    {LineCommand::Rectangle, RegionCommand::rcRectangle},
    {LineCommand::Ellipse, RegionCommand::rcEllipse},
    {LineCommand::RoundRect, RegionCommand::rcRoundRect},
    {LineCommand::Polygon, RegionCommand::rcPolygon},
    {LineCommand::WindingPolygon, RegionCommand::rcWindingPolygon},
    {LineCommand::External, RegionCommand::rcExternal},
    {LineCommand::And, RegionCommand::rcAnd},
    {LineCommand::Or, RegionCommand::rcOr},
    {LineCommand::Xor, RegionCommand::rcXor},
    {LineCommand::Diff, RegionCommand::rcDiff},
    {LineCommand::OpenBlock, RegionCommand::rcOpenBlock},
    {LineCommand::CloseBlock, RegionCommand::rcCloseBlock},
    {LineCommand::Unknown, RegionCommand::rcUnknown},
}};

LineCommand lineCommandOf(RegionCommand command) {
    for (const auto& [line, region] : kCommands)
        if (region == command) return line;
    return LineCommand::Unknown;
}

// The command's letter as the language reads it; 0 for Empty and Unknown.
char letterOf(LineCommand command) {
    for (const auto& [line, region] : kCommands)
        if (line == command) return RegionCommandLetter(region);
    return '\0';
}

// Digits only, at most 2147483647; nullopt otherwise.
std::optional<int32_t> decimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

bool horizontal(FieldAxis axis) { return axis == FieldAxis::X; }

// The window edge an End-anchored field is measured from, and its variable.
int32_t edgeOf(FieldAxis axis, const SimulatedWindow& window) {
    return horizontal(axis) ? window.width : window.height;
}
char edgeLetter(FieldAxis axis) { return horizontal(axis) ? 'W' : 'H'; }

// The field of one piece of the line, read by the language: editable when what it reads
// is n, -n, E, E-n or E+n (E the field's edge variable), and nothing more.
ParameterField fieldFor(std::string_view text, RegionSpan piece, FieldAxis axis) {
    const std::string_view pieceText = piece.Of(text);
    const RegionExpressionReading reading = RegionExpression::Read(pieceText);
    ParameterField field;
    field.start = piece.Start;
    field.axis = axis;
    field.length = reading.Error.empty() ? reading.End : piece.Length;
    if (!reading.Error.empty()) return field;

    // What was read, one letter a token: n a number, E the edge variable, an operator as
    // itself, ? anything else.
    const bool corner = axis == FieldAxis::CornerWidth || axis == FieldAxis::CornerHeight;
    std::string form;
    for (const RegionToken& token : reading.Tokens) {
        const char first = UpperCaseAscii(pieceText[token.Start]);
        switch (token.Kind) {
        case RegionTokenKind::rtNumber: form += 'n'; break;
        case RegionTokenKind::rtOperator: form += first; break;
        case RegionTokenKind::rtVariable: form += !corner && first == edgeLetter(axis) ? 'E' : '?'; break;
        case RegionTokenKind::rtParenthesis: form += '?'; break;
        }
    }
    if (form != "n" && form != "-n" && form != "E" && form != "E-n" && form != "E+n") return field;
    const RegionToken& last = reading.Tokens.back();
    const std::optional<int32_t> n =
        form.back() == 'n' ? decimal(pieceText.substr(last.Start, last.Length)) : 0;
    if (!n) return field; // hexadecimal, or beyond 32 bits
    field.editable = true;
    field.anchor = form[0] == 'E' ? Anchor::End : Anchor::Start;
    field.offset = form == "-n" || form == "E+n" ? -*n : *n;
    return field;
}

FieldAxis axisAt(LineCommand command, size_t index) {
    if (command == LineCommand::RoundRect && index == 4) return FieldAxis::CornerWidth;
    if (command == LineCommand::RoundRect && index == 5) return FieldAxis::CornerHeight;
    return index % 2 == 0 ? FieldAxis::X : FieldAxis::Y;
}

// The value of one piece as the language evaluates it for window; nullopt when the
// language rejects it or it divides by zero.
std::optional<int32_t> evaluatePiece(std::string_view piece, const SimulatedWindow& window) {
    const NamedRegions none;
    EditorContext context(window, none, {}, 0);
    try {
        return RegionExpression::Evaluate(piece, context);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

DescriptionLine::DescriptionLine(std::string text) : text_(std::move(text)) { parseFields(); }

bool DescriptionLine::isShape() const {
    switch (command_) {
    case LineCommand::Rectangle:
    case LineCommand::Ellipse:
    case LineCommand::RoundRect:
    case LineCommand::Polygon:
    case LineCommand::WindingPolygon:
    case LineCommand::External: return true;
    default: return false;
    }
}

bool DescriptionLine::isOperation() const {
    return command_ == LineCommand::And || command_ == LineCommand::Or || command_ == LineCommand::Xor ||
           command_ == LineCommand::Diff;
}

bool DescriptionLine::editable() const {
    return isShape() && !fields_.empty() &&
           std::all_of(fields_.begin(), fields_.end(), [](const ParameterField& f) { return f.editable; });
}

// The fields are the pieces the language evaluates. A shape whose form the language
// rejects (a wrong comma count, a T line without its commas) has none.
void DescriptionLine::parseFields() {
    const RegionLineScan scan = ScanRegionLine(text_);
    command_ = lineCommandOf(scan.Command);
    hAlign_ = scan.HorizontalAlignment;
    vAlign_ = scan.VerticalAlignment;
    if (!isShape() || !scan.Error.empty()) return;
    externalName_ = std::string(scan.Name.Of(text_));
    pieces_ = scan.Pieces;
    for (size_t index = 0; index < pieces_.size(); ++index)
        fields_.push_back(fieldFor(text_, pieces_[index], axisAt(command_, index)));
}

std::vector<std::optional<int32_t>> DescriptionLine::fieldValues(const SimulatedWindow& window) const {
    std::vector<std::optional<int32_t>> values;
    values.reserve(fields_.size());
    for (const RegionSpan& piece : pieces_) values.push_back(evaluatePiece(piece.Of(text_), window));
    return values;
}

int32_t DescriptionLine::editableValue(const ParameterField& field, const SimulatedWindow& window) const {
    return field.anchor == Anchor::Start ? field.offset : edgeOf(field.axis, window) - field.offset;
}

std::string DescriptionLine::replaced(std::vector<std::pair<size_t, std::string>> pieces) const {
    // From the last field to the first, so that the earlier spans stay where they are.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string text = text_;
    for (const auto& [index, piece] : pieces) {
        const ParameterField& field = fields_.at(index);
        text.replace(field.start, field.length, piece);
    }
    return text;
}

namespace {

// The new text of an editable field for value, in the field's anchor and letter case.
std::string fieldText(std::string_view current, const ParameterField& field, int32_t value,
                      const SimulatedWindow& window) {
    if (!field.editable) throw std::logic_error("The field holds an expression that cannot be rewritten");
    std::string text = coordinateText(value, field.axis, field.anchor, window);
    if (field.anchor == Anchor::End && !current.empty()) text[0] = current[0]; // keeps w or W
    return text;
}

} // namespace

std::string DescriptionLine::withValue(size_t index, int32_t value, const SimulatedWindow& window) const {
    const ParameterField& field = fields_.at(index);
    return replaced({{index, fieldText(std::string_view(text_).substr(field.start, field.length), field,
                                       value, window)}});
}

std::string DescriptionLine::withValues(const std::vector<std::optional<int32_t>>& values,
                                        const SimulatedWindow& window) const {
    if (values.size() > fields_.size()) throw std::out_of_range("More values than fields");
    std::vector<std::pair<size_t, std::string>> pieces;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        const ParameterField& field = fields_[i];
        pieces.emplace_back(i, fieldText(std::string_view(text_).substr(field.start, field.length), field,
                                         *values[i], window));
    }
    return replaced(std::move(pieces));
}

std::string DescriptionLine::withAnchor(size_t index, Anchor anchor, const SimulatedWindow& window) const {
    const ParameterField& field = fields_.at(index);
    if (field.axis == FieldAxis::CornerWidth || field.axis == FieldAxis::CornerHeight)
        throw std::logic_error("A corner size has no anchor");
    if (!field.editable) throw std::logic_error("The field holds an expression that cannot be rewritten");
    if (field.anchor == anchor) return text_;
    return replaced({{index, coordinateText(editableValue(field, window), field.axis, anchor, window)}});
}

std::string coordinateText(int32_t value, FieldAxis axis, Anchor anchor, const SimulatedWindow& window) {
    const bool corner = axis == FieldAxis::CornerWidth || axis == FieldAxis::CornerHeight;
    if (corner || anchor == Anchor::Start) return std::to_string(value);
    const int64_t n = static_cast<int64_t>(edgeOf(axis, window)) - value;
    std::string text(1, edgeLetter(axis));
    if (n > 0) text += "-" + std::to_string(n);
    if (n < 0) text += "+" + std::to_string(-n);
    return text;
}

std::string shapeLineText(LineCommand command, const std::vector<int32_t>& values,
                          const SimulatedWindow& window, const std::vector<Anchor>& anchors) {
    switch (command) {
    case LineCommand::Rectangle:
    case LineCommand::Ellipse:
    case LineCommand::RoundRect:
    case LineCommand::Polygon:
    case LineCommand::WindingPolygon: break;
    default: throw std::logic_error("Not a shape command with coordinates");
    }
    std::string text(1, letterOf(command));
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        const Anchor anchor = i < anchors.size() ? anchors[i] : Anchor::Start;
        text += coordinateText(values[i], axisAt(command, i), anchor, window);
    }
    return text;
}

std::string externalLineText(char horizontal, char vertical, int32_t x, int32_t y, const std::string& name) {
    return std::string(1, letterOf(LineCommand::External)) + horizontal + vertical + std::to_string(x) + "," +
           std::to_string(y) + "," + name;
}

std::string commandLineText(LineCommand command) {
    switch (command) {
    case LineCommand::And:
    case LineCommand::Or:
    case LineCommand::Xor:
    case LineCommand::Diff:
    case LineCommand::OpenBlock:
    case LineCommand::CloseBlock: return std::string(1, letterOf(command));
    default: throw std::logic_error("Not a one-letter command");
    }
}
