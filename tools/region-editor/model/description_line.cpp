#include "description_line.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "editor_context.h"
#include "gdi/owned_region.h"
#include "region_language.h"
#include "simulated_window.h"
#include "vcl/exception.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

LineCommand commandOf(std::string_view text) {
    if (text.empty()) return LineCommand::Empty;
    switch (upper(text[0])) {
    case 'R': return LineCommand::Rectangle;
    case 'E': return LineCommand::Ellipse;
    case 'U': return LineCommand::RoundRect;
    case 'L': return LineCommand::Polygon;
    case 'W': return LineCommand::WindingPolygon;
    case 'T': return LineCommand::External;
    case 'A': return LineCommand::And;
    case 'O': return LineCommand::Or;
    case 'X': return LineCommand::Xor;
    case 'D': return LineCommand::Diff;
    case '{': return LineCommand::OpenBlock;
    case '}': return LineCommand::CloseBlock;
    default: return LineCommand::Unknown;
    }
}

// Digits only, at most 2147483647; nullopt otherwise.
std::optional<int32_t> decimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!isDigit(c)) return std::nullopt;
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

// The length of the digit run at the start of text.
size_t digitsAt(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    return n;
}

// Reads the field's piece as the language would: an editable field is a token (n, -n, E,
// E-n, E+n) after which the language reads no further — the piece ends, or the next
// character cannot continue an expression (anything but an operator; "0x" is a hex
// number). The field's span is that token; what follows is kept on every rewrite.
void classify(std::string_view piece, ParameterField& field) {
    field.editable = false;
    field.length = piece.size();
    const bool corner = field.axis == FieldAxis::CornerWidth || field.axis == FieldAxis::CornerHeight;
    size_t length = 0;
    bool end = false;
    std::string_view digits;
    if (!piece.empty() && !corner && upper(piece[0]) == (field.axis == FieldAxis::Y ? 'H' : 'W')) {
        end = true;
        length = 1;
        if (piece.size() > 2 && (piece[1] == '-' || piece[1] == '+') && isDigit(piece[2])) {
            digits = piece.substr(2, digitsAt(piece.substr(2)));
            length = 2 + digits.size();
        }
    } else {
        const size_t sign = !piece.empty() && piece[0] == '-' ? 1 : 0;
        digits = piece.substr(sign, digitsAt(piece.substr(sign)));
        if (digits.empty()) return;
        length = sign + digits.size();
    }
    if (length < piece.size()) {
        const char next = piece[length];
        if (next == '+' || next == '-' || next == '*' || next == '/') return;
        if (digits == "0" && upper(next) == 'X') return;
    }
    int32_t n = 0;
    if (!digits.empty()) {
        const std::optional<int32_t> value = decimal(digits);
        if (!value) return;
        n = *value;
    }
    field.length = length;
    field.editable = true;
    if (end) {
        field.anchor = Anchor::End;
        field.offset = length > 1 && piece[1] == '+' ? -n : n;
    } else {
        field.anchor = Anchor::Start;
        field.offset = piece[0] == '-' ? -n : n;
    }
}

// The piece [begin, end) up to its first blank, where the language stops reading.
ParameterField fieldFor(std::string_view text, size_t begin, size_t end, FieldAxis axis) {
    const size_t blank = text.substr(begin, end - begin).find(' ');
    if (blank != std::string_view::npos) end = begin + blank;
    ParameterField field;
    field.start = begin;
    field.axis = axis;
    classify(text.substr(begin, end - begin), field);
    return field;
}

FieldAxis axisAt(LineCommand command, size_t index) {
    if (command == LineCommand::RoundRect && index == 4) return FieldAxis::CornerWidth;
    if (command == LineCommand::RoundRect && index == 5) return FieldAxis::CornerHeight;
    return index % 2 == 0 ? FieldAxis::X : FieldAxis::Y;
}

// The value of one parameter text as the language reads it: the left edge of a probe
// rectangle from the value to 32767. Values beyond the plane (where shapes are clipped)
// cannot be told apart and give nullopt, as do pieces the language rejects.
std::optional<int32_t> evaluatePiece(std::string_view piece, const SimulatedWindow& window) {
    const NamedRegions none;
    EditorContext context(window, none, {}, 0);
    try {
        OwnedRegion probe(RegionLanguage(context).Translate("R" + std::string(piece) + ",0,32767,1"));
        RECT box{};
        if (GetRgnBox(probe.Get(), &box) == NULLREGION) return 32767; // left == right
        if (box.left <= -32768 || box.left >= 32767) return std::nullopt;
        return box.left;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

DescriptionLine::DescriptionLine(std::string text) : text_(std::move(text)), command_(commandOf(text_)) {
    parseFields();
}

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

// The fields are the pieces the language would evaluate, found the way it splits them:
// at every comma for R, E, U, L and W (after the comma count it checks first), and at
// the first two commas after the alignment letters for T.
void DescriptionLine::parseFields() {
    const std::string_view text = text_;
    if (command_ == LineCommand::External) {
        if (text.size() < 4) return;
        hAlign_ = upper(text[1]);
        vAlign_ = upper(text[2]);
        const size_t xEnd = text.find(',', 3);
        if (xEnd == std::string_view::npos) return;
        const size_t yEnd = text.find(',', xEnd + 1);
        if (yEnd == std::string_view::npos) return;
        fields_.push_back(fieldFor(text, 3, xEnd, FieldAxis::X));
        fields_.push_back(fieldFor(text, xEnd + 1, yEnd, FieldAxis::Y));
        externalName_ = text_.substr(yEnd + 1);
        return;
    }
    if (!isShape()) return;
    const size_t commas = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
    switch (command_) {
    case LineCommand::Rectangle:
    case LineCommand::Ellipse:
        if (commas != 3) return;
        break;
    case LineCommand::RoundRect:
        if (commas != 5) return;
        break;
    default:
        if (commas % 2 == 0 || commas < 5) return;
        break;
    }
    size_t begin = 1;
    for (size_t index = 0; index <= commas; ++index) {
        const size_t comma = text.find(',', begin);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        fields_.push_back(fieldFor(text, begin, end, axisAt(command_, index)));
        begin = end + 1;
    }
}

std::vector<std::optional<int32_t>> DescriptionLine::fieldValues(const SimulatedWindow& window) const {
    std::vector<std::optional<int32_t>> values;
    values.reserve(fields_.size());
    for (const ParameterField& field : fields_)
        values.push_back(evaluatePiece(std::string_view(text_).substr(field.start, field.length), window));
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
    std::string text;
    switch (command) {
    case LineCommand::Rectangle: text = "R"; break;
    case LineCommand::Ellipse: text = "E"; break;
    case LineCommand::RoundRect: text = "U"; break;
    case LineCommand::Polygon: text = "L"; break;
    case LineCommand::WindingPolygon: text = "W"; break;
    default: throw std::logic_error("Not a shape command with coordinates");
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        const Anchor anchor = i < anchors.size() ? anchors[i] : Anchor::Start;
        text += coordinateText(values[i], axisAt(command, i), anchor, window);
    }
    return text;
}

std::string externalLineText(char horizontal, char vertical, int32_t x, int32_t y, const std::string& name) {
    return std::string("T") + horizontal + vertical + std::to_string(x) + "," + std::to_string(y) + "," +
           name;
}

std::string commandLineText(LineCommand command) {
    switch (command) {
    case LineCommand::And: return "A";
    case LineCommand::Or: return "O";
    case LineCommand::Xor: return "X";
    case LineCommand::Diff: return "D";
    case LineCommand::OpenBlock: return "{";
    case LineCommand::CloseBlock: return "}";
    default: throw std::logic_error("Not a one-letter command");
    }
}
