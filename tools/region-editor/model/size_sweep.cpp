#include "size_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "description_line.h"
#include "editor_context.h"
#include "gdi/owned_region.h"
#include "polygon_analysis.h"
#include "region_expression.h"
#include "region_language.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

namespace {

__extension__ typedef __int128 Int128;

using Kind = SweepFinding::Kind;

// The variables of the language, in the order of WideValues::values.
constexpr std::array<char, 7> kVariables{'B', 'C', 'H', 'R', 'W', 'X', 'Y'};

// The values of the variables for one window, as the language reads them.
struct WideValues {
    std::array<int64_t, kVariables.size()> values{};

    explicit WideValues(const SimulatedWindow& window) {
        const NamedRegions none;
        EditorContext context(window, none, {}, 0);
        for (size_t i = 0; i < kVariables.size(); ++i)
            values[i] = RegionExpression::Evaluate(std::string_view(&kVariables[i], 1), context);
    }
    int64_t of(char name) const {
        for (size_t i = 0; i < kVariables.size(); ++i)
            if (kVariables[i] == name) return values[i];
        return 0;
    }
};

// A piece of a shape line evaluated again in 64 bits over the tokens the language's reader
// took, to tell where the language's 32-bit value has wrapped around. The grammar is the
// reader's (region_expression.h); only the arithmetic differs. nullopt: beyond 64 bits, or a
// division that only the exact values make impossible, which differs from the language as well.
class WideExpression {
public:
    // The piece as far as the language reads it; a piece the reader rejects gives none.
    static std::optional<WideExpression> read(std::string_view piece) {
        RegionExpressionReading reading = RegionExpression::Read(piece);
        if (!reading.Error.empty() || reading.Tokens.empty()) return std::nullopt;
        return WideExpression(std::string(piece.substr(0, reading.End)), std::move(reading.Tokens));
    }

    const std::string& text() const { return text_; }

    std::optional<int64_t> evaluate(const WideValues& variables) const {
        Evaluator evaluator{*this, variables};
        return evaluator.expression();
    }

private:
    WideExpression(std::string text, std::vector<RegionToken> tokens)
        : text_(std::move(text)), tokens_(std::move(tokens)) {}

    struct Evaluator {
        const WideExpression& source;
        const WideValues& variables;
        size_t next = 0;

        // The first character of the next token, upper-cased; ' ' after the last.
        char peek() const {
            return next < source.tokens_.size() ? UpperCaseAscii(source.text_[source.tokens_[next].Start])
                                                : ' ';
        }

        // expression := term { ("+" | "-") term }
        std::optional<int64_t> expression() {
            std::optional<int64_t> value = term();
            while (value && (peek() == '+' || peek() == '-')) {
                const char op = peek();
                ++next;
                const std::optional<int64_t> right = term();
                if (!right) return std::nullopt;
                int64_t result;
                if (op == '+' ? __builtin_add_overflow(*value, *right, &result)
                              : __builtin_sub_overflow(*value, *right, &result))
                    return std::nullopt;
                value = result;
            }
            return value;
        }

        // term := factor { ("*" | "/") factor }
        std::optional<int64_t> term() {
            std::optional<int64_t> value = factor();
            while (value && (peek() == '*' || peek() == '/')) {
                const char op = peek();
                ++next;
                const std::optional<int64_t> right = factor();
                if (!right) return std::nullopt;
                if (op == '*') {
                    int64_t result;
                    if (__builtin_mul_overflow(*value, *right, &result)) return std::nullopt;
                    value = result;
                } else {
                    if (*right == 0 || (*value == INT64_MIN && *right == -1)) return std::nullopt;
                    value = *value / *right; // truncates toward zero, as the language does
                }
            }
            return value;
        }

        // factor := "(" expression ")" | "-" factor | number | variable
        std::optional<int64_t> factor() {
            if (next >= source.tokens_.size()) return std::nullopt; // the reader took a whole expression
            const RegionToken& token = source.tokens_[next++];
            const std::string_view text = std::string_view(source.text_).substr(token.Start, token.Length);
            switch (token.Kind) {
            case RegionTokenKind::rtParenthesis: {
                const std::optional<int64_t> value = expression();
                ++next; // ")"
                return value;
            }
            case RegionTokenKind::rtOperator: { // "-"
                const std::optional<int64_t> value = factor();
                if (!value || *value == INT64_MIN) return std::nullopt;
                return -*value;
            }
            case RegionTokenKind::rtNumber: return number(text);
            case RegionTokenKind::rtVariable: return variables.of(UpperCaseAscii(text[0]));
            }
            return std::nullopt;
        }

        // A decimal literal has its exact value. A hexadecimal one of up to 32 bits is the
        // 32-bit value with those bits — 0xFFFFFFFF is -1 by the language's own definition,
        // not by wrapping — and a longer one its exact value.
        static std::optional<int64_t> number(std::string_view text) {
            const bool hex = text.size() >= 2 && UpperCaseAscii(text[1]) == 'X';
            uint64_t value = 0;
            for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
                const unsigned digit =
                    hex ? static_cast<unsigned>(AsciiHexValue(text[i])) : unsigned(text[i] - '0');
                if (__builtin_mul_overflow(value, hex ? 16u : 10u, &value) ||
                    __builtin_add_overflow(value, digit, &value))
                    return std::nullopt;
            }
            if (hex && value <= UINT32_MAX) return static_cast<int32_t>(static_cast<uint32_t>(value));
            if (value > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
            return static_cast<int64_t>(value);
        }
    };

    std::string text_;
    std::vector<RegionToken> tokens_;
};

// A shape line as the sweep checks it: read once, evaluated at every size.
struct ShapeLine {
    size_t index;
    DescriptionLine line;
    std::vector<std::optional<WideExpression>> wide; // per field
    int referenceTurn = 0;                           // a polygon's turning sign at the current size
};

// The points of a polygon line, when every coordinate has a value.
std::optional<std::vector<POINT>> polygonPoints(const std::vector<std::optional<int32_t>>& values) {
    std::vector<POINT> points;
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (!values[i] || !values[i + 1]) return std::nullopt;
        points.push_back(POINT{*values[i], *values[i + 1]});
    }
    return points;
}

// True when every point lies on one line: a polygon without a pixel of area, whatever the
// order of its points (a figure eight has a signed area of 0 and is not one).
bool collinear(const std::vector<POINT>& points) {
    const POINT& origin = points.front();
    const auto other = std::find_if(points.begin(), points.end(),
                                    [&](const POINT& p) { return p.x != origin.x || p.y != origin.y; });
    if (other == points.end()) return true;
    const int64_t dx = int64_t(other->x) - origin.x, dy = int64_t(other->y) - origin.y;
    return std::all_of(points.begin(), points.end(), [&](const POINT& p) {
        return Int128(dx) * (int64_t(p.y) - origin.y) == Int128(dy) * (int64_t(p.x) - origin.x);
    });
}

std::string sizeText(SweepSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height);
}
std::string linePrefix(size_t index) { return "Line " + std::to_string(index + 1) + ": "; }

// The findings so far, the first of each line and kind.
class Findings {
public:
    bool has(size_t line, Kind kind) const { return found_.count({line, kind}) != 0; }
    void add(size_t line, Kind kind, SweepSize size, std::string message) {
        found_.try_emplace({line, kind},
                           SweepFinding{line, kind, size.width, size.height, std::move(message)});
    }
    std::vector<SweepFinding> ordered() && {
        std::vector<SweepFinding> result;
        for (auto& [key, finding] : found_) result.push_back(std::move(finding));
        return result;
    }

private:
    std::map<std::pair<size_t, Kind>, SweepFinding> found_;
};

// The checks of a box line (R, E, U) at one size.
void checkBox(const ShapeLine& shape, const std::vector<std::optional<int32_t>>& values, SweepSize size,
              Findings& findings) {
    if (values.size() < 4 || !values[0] || !values[1] || !values[2] || !values[3]) return;
    const int32_t left = *values[0], top = *values[1], right = *values[2], bottom = *values[3];
    const std::string at = " at " + sizeText(size);
    if (right == left || bottom == top) {
        const char* what = right != left   ? "zero height"
                           : bottom != top ? "zero width"
                                           : "zero width and height";
        findings.add(shape.index, Kind::Collapses, size,
                     linePrefix(shape.index) + "the shape collapses (" + what + ")" + at);
    }
    if (right < left || bottom < top) {
        const char* what = bottom >= top   ? "its right edge passes its left edge"
                           : right >= left ? "its bottom edge passes its top edge"
                                           : "both pairs of edges pass each other";
        findings.add(shape.index, Kind::InsideOut, size,
                     linePrefix(shape.index) + "the shape turns inside out (" + what + ")" + at);
    }
}

// The checks of a polygon line (L, W) at one size.
void checkPolygon(const ShapeLine& shape, const std::vector<POINT>& points, SweepSize size,
                  Findings& findings) {
    const std::string at = " at " + sizeText(size);
    if (collinear(points))
        findings.add(shape.index, Kind::Collapses, size,
                     linePrefix(shape.index) + "the shape collapses (zero area)" + at);
    const int turn = polygonTurning(points);
    if (shape.referenceTurn != 0 && turn == -shape.referenceTurn)
        findings.add(shape.index, Kind::InsideOut, size,
                     linePrefix(shape.index) +
                         "the shape turns inside out (its points run the other way round)" + at);
}

// The bounding box of a shape line at one size: its fields for a box or polygon, its region
// for a named one (translated alone in context). nullopt where there is none.
std::optional<RECT> boundingBox(const ShapeLine& shape, const std::vector<std::optional<int32_t>>& values,
                                EditorContext& context) {
    const LineCommand command = shape.line.command();
    if (command == LineCommand::External) {
        try {
            const OwnedRegion region(RegionLanguage(context).Translate(shape.line.text()));
            RECT box{};
            if (!region.Get() || GetRgnBox(region.Get(), &box) == NULLREGION) return std::nullopt;
            return box;
        } catch (const Exception&) {
            return std::nullopt; // the line's own error is the evaluation's to show
        }
    }
    const size_t count = isBoxCommand(command) ? 4 : values.size();
    if (count == 0 || values.size() < count) return std::nullopt;
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < count; ++i) {
        if (!values[i]) return std::nullopt;
        int32_t& low = i % 2 == 0 ? box.left : box.top;
        int32_t& high = i % 2 == 0 ? box.right : box.bottom;
        low = std::min(low, *values[i]);
        high = std::max(high, *values[i]);
    }
    return box;
}

// The first field whose 32-bit value differs from its exact one; its text.
std::optional<std::string> wrappedField(const ShapeLine& shape,
                                        const std::vector<std::optional<int32_t>>& values,
                                        const WideValues& variables) {
    for (size_t i = 0; i < values.size() && i < shape.wide.size(); ++i) {
        if (!values[i] || !shape.wide[i]) continue; // the language rejects it: no value to compare
        const std::optional<int64_t> exact = shape.wide[i]->evaluate(variables);
        if (!exact || *exact != *values[i]) return shape.wide[i]->text();
    }
    return std::nullopt;
}

SimulatedWindow atSize(const SimulatedWindow& window, SweepSize size) {
    SimulatedWindow sized = window;
    sized.width = size.width;
    sized.height = size.height;
    return sized;
}

} // namespace

std::vector<SweepSize> sweepSizes(const SimulatedWindow& window, int32_t minWidth, int32_t minHeight,
                                  int steps) {
    std::vector<SweepSize> sizes;
    if (steps <= 0) return sizes;
    const SweepSize first{std::max(minWidth, 0), std::max(minHeight, 0)};
    const int64_t lastWidth = 2 * int64_t(window.width), lastHeight = 2 * int64_t(window.height);
    const auto between = [steps](int64_t from, int64_t to, int step) {
        return static_cast<int32_t>(from + std::llround(double(to - from) * step / (steps - 1)));
    };
    sizes.push_back(first);
    for (int step = 1; step < steps; ++step) {
        const SweepSize size{between(first.width, lastWidth, step), between(first.height, lastHeight, step)};
        if (size != sizes.back()) sizes.push_back(size);
    }
    return sizes;
}

size_t regionPieces(const std::vector<RECT>& boxes) {
    std::vector<size_t> parent(boxes.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    const auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    size_t pieces = boxes.size();
    const auto join = [&](size_t a, size_t b) {
        a = root(a);
        b = root(b);
        if (a == b) return;
        parent[a] = b;
        --pieces;
    };
    // Band by band: a box joins the boxes it touches in its own band (never in a coalesced
    // region, but cheap to allow) and those of the band just above when that band ends where
    // this one starts and their spans overlap by at least a pixel.
    size_t previous = 0, start = 0; // [previous, start): the band above; [start, end): this band
    while (start < boxes.size()) {
        size_t end = start + 1;
        while (end < boxes.size() && boxes[end].top == boxes[start].top) ++end;
        for (size_t i = start; i + 1 < end; ++i)
            if (boxes[i].right == boxes[i + 1].left) join(i, i + 1);
        if (previous < start && boxes[previous].bottom == boxes[start].top) {
            for (size_t above = previous, below = start; above < start && below < end;) {
                if (std::max(boxes[above].left, boxes[below].left) <
                    std::min(boxes[above].right, boxes[below].right))
                    join(above, below);
                // The box that ends first can overlap nothing further on.
                if (boxes[above].right < boxes[below].right)
                    ++above;
                else
                    ++below;
            }
        }
        previous = start;
        start = end;
    }
    return pieces;
}

SweepResult sweep(const Document& document, const SimulatedWindow& window,
                  const std::vector<SweepSize>& sizes, const std::filesystem::path& baseFolder) {
    SweepResult result;
    Findings findings;

    // Blocks: a "{" still open at the end is dropped with its lines, at every size. A "}"
    // without its "{" is the language's error, shown by the evaluation.
    std::vector<size_t> open;
    std::vector<ShapeLine> shapes;
    for (size_t i = 0; i < document.lineCount(); ++i) {
        DescriptionLine line = document.parsedLine(i);
        if (line.command() == LineCommand::OpenBlock) open.push_back(i);
        if (line.command() == LineCommand::CloseBlock && !open.empty()) open.pop_back();
        if (!line.isShape() || line.fields().empty()) continue;
        ShapeLine shape{i, std::move(line), {}, 0};
        for (const ParameterField& field : shape.line.fields())
            shape.wide.push_back(
                WideExpression::read(std::string_view(shape.line.text()).substr(field.start, field.length)));
        shapes.push_back(std::move(shape));
    }
    for (size_t line : open)
        findings.add(line, Kind::OpenBlock, {0, 0},
                     linePrefix(line) + "this block is never closed: the language drops its lines");

    // The current size: what a polygon's turn and the number of pieces are compared with.
    for (ShapeLine& shape : shapes) {
        if (!isPolygonCommand(shape.line.command())) continue;
        if (const auto points = polygonPoints(shape.line.fieldValues(window)))
            shape.referenceTurn = polygonTurning(*points);
    }
    std::optional<size_t> currentPieces;
    {
        Evaluation current;
        current.evaluate(document, window, baseFolder);
        if (!current.error()) currentPieces = regionPieces(current.boxes());
    }

    const size_t named = document.namedRegions().items.size();
    for (const SweepSize size : sizes) {
        const SimulatedWindow sized = atSize(window, size);

        Evaluation evaluation;
        evaluation.evaluate(document, sized, baseFolder);
        SweepSnapshot& snapshot = result.snapshots.emplace_back(SweepSnapshot{size, {}, evaluation.error()});
        if (!evaluation.error()) {
            snapshot.boxes = evaluation.boxes();
            // A description without shapes has nothing to be empty of.
            if (snapshot.boxes.empty() && !shapes.empty())
                findings.add(SweepFinding::kNoLine, Kind::EmptyResult, size,
                             "The result is empty at " + sizeText(size));
            if (currentPieces == 1u && !findings.has(SweepFinding::kNoLine, Kind::BreaksApart)) {
                if (const size_t pieces = regionPieces(snapshot.boxes); pieces > 1)
                    findings.add(SweepFinding::kNoLine, Kind::BreaksApart, size,
                                 "The result breaks into " + std::to_string(pieces) + " pieces at " +
                                     sizeText(size));
            }
        }

        const WideValues variables(sized);
        // One context for the named regions of this size: each is built once.
        EditorContext context(sized, document.namedRegions(), baseFolder, named);
        for (const ShapeLine& shape : shapes) {
            const std::vector<std::optional<int32_t>> values = shape.line.fieldValues(sized);
            const LineCommand command = shape.line.command();
            if (isBoxCommand(command)) checkBox(shape, values, size, findings);
            if (isPolygonCommand(command))
                if (const auto points = polygonPoints(values)) checkPolygon(shape, *points, size, findings);
            if (!findings.has(shape.index, Kind::LeavesWindow)) {
                const std::optional<RECT> box = boundingBox(shape, values, context);
                if (box && (box->right <= 0 || box->left >= size.width || box->bottom <= 0 ||
                            box->top >= size.height))
                    findings.add(shape.index, Kind::LeavesWindow, size,
                                 linePrefix(shape.index) + "the shape lies outside the window at " +
                                     sizeText(size));
            }
            if (!findings.has(shape.index, Kind::Wraps))
                if (const auto text = wrappedField(shape, values, variables))
                    findings.add(shape.index, Kind::Wraps, size,
                                 linePrefix(shape.index) + "a value wraps around 32 bits (" + *text + ")");
        }
    }
    result.findings = std::move(findings).ordered();
    return result;
}
