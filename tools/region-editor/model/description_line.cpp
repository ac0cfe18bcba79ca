/*
 * Reads one line of a region description into fields at construction and turns changed coordinates
 * back into text. Scanning splits a shape line into pieces, and fieldFor reduces each piece to an
 * anchor and an offset where its form is simple enough; other expressions can still be evaluated
 * but not rewritten. The with functions build text for the fields concerned and splice it in
 * through replaced. They return a new string and leave the object as it was, so a caller parses
 * that string again to see the new fields. Anchored positions depend on the window passed in, so
 * reading and rewriting a value need the same one.
 */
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

// Searches the table from the language's side, while letterOf searches the same rows from the
// editor's side, so one row serves both directions. A command without a row reads as Unknown.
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
    // The empty case needs its own test, since the loop would otherwise accept it as 0. Leading
    // zeros are accepted: 007 gives 7.
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the input is.
        // 2147483648 is already refused.
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// False for CornerWidth too, so corner axes have to be dealt with before an anchor's letter is
// chosen by this test.
bool horizontal(FieldAxis axis) { return axis == FieldAxis::X; }
bool isCorner(FieldAxis axis) { return axis == FieldAxis::CornerWidth || axis == FieldAxis::CornerHeight; }

// The text an anchored coordinate starts with ("W", "W/2", "X", ...); empty for Start.
std::string anchorVariable(Anchor anchor, FieldAxis axis) {
    const bool x = horizontal(axis);
    switch (anchor) {
    case Anchor::Start: return {};
    case Anchor::End: return x ? "W" : "H";
    case Anchor::Centre: return x ? "W/2" : "H/2";
    case Anchor::ClientStart: return x ? "X" : "C";
    case Anchor::ClientEnd: return x ? "R" : "B";
    case Anchor::CaptionTop: return "Y";
    }
    return {};
}

// The anchor a variable stands for on axis; nullopt for a variable that is no anchor there.
std::optional<Anchor> anchorOfVariable(char upper, FieldAxis axis) {
    if (isCorner(axis)) return std::nullopt;
    // Centre is left out because its text begins with the same letter as End; fieldFor tells the
    // two apart by the division that follows. Start has no letter. A letter of the other axis,
    // such as H in an X coordinate, finds no anchor.
    for (Anchor anchor : {Anchor::End, Anchor::ClientStart, Anchor::ClientEnd, Anchor::CaptionTop})
        if (anchorFits(anchor, axis) && anchorVariable(anchor, axis)[0] == upper) return anchor;
    return std::nullopt;
}

// The field of one piece of the line, read by the language: editable when what it reads
// is one of the forms in the header, and nothing more.
ParameterField fieldFor(std::string_view text, RegionSpan piece, FieldAxis axis) {
    const std::string_view pieceText = piece.Of(text);
    const RegionExpressionReading reading = RegionExpression::Read(pieceText);
    ParameterField field;
    field.start = piece.Start;
    field.axis = axis;
    // The length covers just the expression that was read, so a rewrite keeps whatever follows it
    // in the piece. When reading fails, the field spans the whole piece and is returned without
    // being marked editable.
    field.length = reading.Error.empty() ? reading.End : piece.Length;
    if (!reading.Error.empty()) return field;

    // What was read, one letter a token: n a number, V an anchor variable, an operator as
    // itself, ? anything else.
    std::string form;
    std::optional<Anchor> variable;
    for (const RegionToken& token : reading.Tokens) {
        const char first = UpperCaseAscii(pieceText[token.Start]);
        switch (token.Kind) {
        case RegionTokenKind::rtNumber: form += 'n'; break;
        case RegionTokenKind::rtOperator: form += first; break;
        case RegionTokenKind::rtVariable: {
            const std::optional<Anchor> anchor = anchorOfVariable(first, axis);
            if (anchor) variable = anchor;
            form += anchor ? 'V' : '?';
            break;
        }
        case RegionTokenKind::rtParenthesis: form += '?'; break;
        }
    }
    auto digits = [&](size_t token) {
        const RegionToken& t = reading.Tokens[token];
        return decimal(pieceText.substr(t.Start, t.Length));
    };
    Anchor anchor = Anchor::Start;
    if (form == "n" || form == "-n") {
        anchor = Anchor::Start;
    } else if (form == "V" || form == "V-n" || form == "V+n") {
        // A V enters the form only together with a value in variable, so there is one to read
        // here.
        anchor = *variable;
    } else if ((form == "V/n" || form == "V/n-n" || form == "V/n+n") && variable == Anchor::End &&
               digits(2) == 2 && pieceText.substr(reading.Tokens[2].Start, reading.Tokens[2].Length) == "2") {
        // The divisor must be written exactly as 2, because a rewrite produces that text; W/02 or
        // W/3 stays uneditable. Only the End variable, W or H, can be halved this way.
        anchor = Anchor::Centre;
    } else {
        return field;
    }
    // The last number is the offset, except in V/n, where it is the divisor. That form and a lone
    // V have offset 0.
    const std::optional<int32_t> n =
        form.back() == 'n' && form != "V/n" ? digits(reading.Tokens.size() - 1) : 0;
    if (!n) return field; // hexadecimal, or beyond 32 bits
    field.editable = true;
    field.anchor = anchor;
    const bool plus = form.size() >= 2 && form[form.size() - 2] == '+';
    // Offsets of anchored fields count back from the anchor: W-10 stores 10 and W+5 stores -5.
    // Start fields store the value itself, so -7 stores -7. Negating cannot overflow, as n lies
    // between 0 and 2147483647.
    field.offset = form == "-n" || plus ? -*n : *n;
    return field;
}

// Coordinates alternate between X and Y from index 0. Only a RoundRect's fifth and sixth fields
// are sizes; in a polygon the same indexes are the third point.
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
    // The language reports a bad expression by throwing; turning that into nullopt lets one
    // failing piece leave the line's other values available.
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

// Block commands are not operations, although commandLineText writes them the same way.
bool DescriptionLine::isOperation() const {
    return command_ == LineCommand::And || command_ == LineCommand::Or || command_ == LineCommand::Xor ||
           command_ == LineCommand::Diff;
}

// The empty check matters because all_of is true for no fields, which would make a rejected shape
// line count as editable.
bool DescriptionLine::editable() const {
    return isShape() && !fields_.empty() &&
           std::all_of(fields_.begin(), fields_.end(), [](const ParameterField& f) { return f.editable; });
}

// The fields are the pieces the language evaluates. A shape whose form the language
// rejects (a wrong comma count, a T line without its commas) has none.
void DescriptionLine::parseFields() {
    const RegionLineScan scan = ScanRegionLine(text_);
    // Set before isShape is called below, which reads it. A rejected shape therefore keeps its
    // command but gets no fields.
    command_ = lineCommandOf(scan.Command);
    hAlign_ = scan.HorizontalAlignment;
    vAlign_ = scan.VerticalAlignment;
    if (!isShape() || !scan.Error.empty()) return;
    externalName_ = std::string(scan.Name.Of(text_));
    pieces_ = scan.Pieces;
    // Fields are appended in the order of the pieces, so an index means the same piece in both
    // lists. Parsing again without clearing the fields would duplicate them.
    for (size_t index = 0; index < pieces_.size(); ++index)
        fields_.push_back(fieldFor(text_, pieces_[index], axisAt(command_, index)));
}

// Evaluates the original pieces rather than anchor and offset, so expressions that cannot be
// rewritten get values too. The result has one entry per field, nullopt where evaluation failed.
std::vector<std::optional<int32_t>> DescriptionLine::fieldValues(const SimulatedWindow& window) const {
    std::vector<std::optional<int32_t>> values;
    values.reserve(fields_.size());
    for (const RegionSpan& piece : pieces_) values.push_back(evaluatePiece(piece.Of(text_), window));
    return values;
}

// Meaningful only for a field marked editable. With a width of 200, W-10 gives 200 - 10 = 190 and
// W+5 gives 200 - (-5) = 205.
int32_t DescriptionLine::editableValue(const ParameterField& field, const SimulatedWindow& window) const {
    if (field.anchor == Anchor::Start) return field.offset;
    // As the language computes it: modulo 2^32.
    return static_cast<int32_t>(static_cast<uint32_t>(anchorPosition(field.anchor, field.axis, window)) -
                                static_cast<uint32_t>(field.offset));
}

std::string DescriptionLine::replaced(std::vector<std::pair<size_t, std::string>> pieces) const {
    // From the last field to the first, so that the earlier spans stay where they are.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string text = text_;
    for (const auto& [index, piece] : pieces) {
        // An index beyond the fields throws out_of_range.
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
    if (field.anchor != Anchor::Start && !current.empty()) text[0] = current[0]; // keeps w or W
    return text;
}

} // namespace

std::string DescriptionLine::withValue(size_t index, int32_t value, const SimulatedWindow& window) const {
    const ParameterField& field = fields_.at(index);
    return replaced({{index, fieldText(std::string_view(text_).substr(field.start, field.length), field,
                                       value, window)}});
}

// Values match fields by index: nullopt or a missing trailing value keeps that field's text, while
// surplus values throw. An uneditable field throws only if a value is given for it, so the others
// on its line can still change.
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
    if (isCorner(field.axis)) throw std::logic_error("A corner size has no anchor");
    if (!field.editable) throw std::logic_error("The field holds an expression that cannot be rewritten");
    if (!anchorFits(anchor, field.axis)) throw std::logic_error("The coordinate cannot take that anchor");
    // Returning early keeps the line's exact spelling, including a lowercase variable.
    if (field.anchor == anchor) return text_;
    // The position in this window stays the same and only its expression changes: at width 200,
    // 150 anchored to End becomes W-50. At another width the two differ.
    return replaced({{index, coordinateText(editableValue(field, window), field.axis, anchor, window)}});
}

std::string coordinateText(int32_t value, FieldAxis axis, Anchor anchor, const SimulatedWindow& window) {
    if (isCorner(axis) || anchor == Anchor::Start) return std::to_string(value);
    // Taken in 64 bits because the difference can exceed 32. At width 200 with End, 190 gives n =
    // 10 and W-10, 205 gives -5 and W+5, and 200 gives plain W. This call also throws for an
    // anchor unfit for the axis, before any text is built.
    const int64_t n = static_cast<int64_t>(anchorPosition(anchor, axis, window)) - value;
    std::string text = anchorVariable(anchor, axis);
    if (n > 0) text += "-" + std::to_string(n);
    if (n < 0) text += "+" + std::to_string(-n);
    return text;
}

int32_t anchorPosition(Anchor anchor, FieldAxis axis, const SimulatedWindow& window) {
    if (!anchorFits(anchor, axis)) throw std::logic_error("The coordinate cannot take that anchor");
    if (anchor == Anchor::Start) return 0;
    // The language's own reading of the variable, so the editor and a form never differ.
    return evaluatePiece(anchorVariable(anchor, axis), window).value_or(0);
}

// Corner sizes take only Start, and CaptionTop fits only Y; the remaining anchors fit both
// coordinate axes.
bool anchorFits(Anchor anchor, FieldAxis axis) {
    if (isCorner(axis)) return anchor == Anchor::Start;
    return anchor != Anchor::CaptionTop || axis == FieldAxis::Y;
}

std::vector<Anchor> anchorsFor(FieldAxis axis) {
    std::vector<Anchor> anchors;
    for (Anchor anchor : {Anchor::Start, Anchor::End, Anchor::Centre, Anchor::ClientStart, Anchor::ClientEnd,
                          Anchor::CaptionTop})
        if (anchorFits(anchor, axis)) anchors.push_back(anchor);
    return anchors;
}

// Fields without a matching anchor are written as plain numbers. In a 200 by 100 window, the
// values 10, 10, 190, 90 with anchors Start, Start, End, End give 10,10,W-10,H-10 after the
// letter. The number of values is not checked against the command.
std::string shapeLineText(LineCommand command, const std::vector<int32_t>& values,
                          const SimulatedWindow& window, const std::vector<Anchor>& anchors) {
    switch (command) {
    case LineCommand::Rectangle:
    case LineCommand::Ellipse:
    case LineCommand::RoundRect:
    case LineCommand::Polygon:
    case LineCommand::WindingPolygon: break;
    // External is refused as well, since its line also needs alignment letters and a name;
    // externalLineText writes it.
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
    // Starting from a string makes each + append; adding the characters directly would sum their
    // codes. The coordinates are written unanchored.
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
    // Refusing other commands also keeps the zero character that letterOf returns for Empty and
    // Unknown out of the text.
    default: throw std::logic_error("Not a one-letter command");
    }
}
