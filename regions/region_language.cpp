#include "region_language.h"

#include <algorithm>
#include <vector>

#include "region_errors.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

namespace {

// Deeper parenthesis nesting is refused, so that a hostile description cannot exhaust
// the stack of the recursive expression reader. No real description comes near it.
constexpr int kMaxParenDepth = 1000;

// All arithmetic is done wide and wrapped to 32 bits: overflow wraps, never traps.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

[[noreturn]] void Fail(std::string message) { throw ECannotTranslate(std::move(message)); }

} // namespace

HRGN RegionLanguage::Translate(const std::string& description) {
    const std::string text = UpperCaseAscii(description);
    // The slots are empty here: every evaluation ends by emptying them, also on failure.
    FLevel = 1;
    FOperation[1] = RGN_OR;
    FFirstRegion[1] = true;
    FLineNumber = 1;
    try {
        size_t start = 0;
        for (;;) {
            const size_t end = text.find("\r\n", start);
            const std::string_view line = std::string_view(text).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty()) ExecuteLine(line);
            if (end == std::string::npos) break;
            start = end + 2;
            ++FLineNumber;
        }
    } catch (const ECannotTranslate& error) {
        FSlots.DeleteAll();
        throw ECannotTranslate(error.Message() + " in line " + std::to_string(FLineNumber));
    } catch (...) {
        FSlots.DeleteAll();
        throw;
    }
    // Blocks still open are discarded with the slots above 0.
    HRGN result = FSlots.Release(0);
    FSlots.DeleteAll();
    return result;
}

void RegionLanguage::ExecuteLine(std::string_view line) {
    FSlots.Put(FLevel, nullptr);
    const std::string_view params = line.substr(1);
    switch (line[0]) {
    case 'R': Rectangle(params); break;
    case 'E': Ellipse(params); break;
    case 'U': RoundRectangle(params); break;
    case 'L': Polygon(params, ALTERNATE); break;
    case 'W': Polygon(params, WINDING); break;
    case 'T': ExternalRegion(params); break;
    case 'A': SetOperation(RGN_AND); break;
    case 'O': SetOperation(RGN_OR); break;
    case 'X': SetOperation(RGN_XOR); break;
    case 'D': SetOperation(RGN_DIFF); break;
    case '{': OpenBlock(); break;
    case '}': CloseBlock(); break;
    default: Fail("Unknown command");
    }
    PlaceCommandRegion();
}

// A level's first region moves down unchanged; later ones are combined into it. After
// "}" the level is already the outer one, so the block's result is what moves down.
void RegionLanguage::PlaceCommandRegion() {
    const HRGN made = FSlots.Get(FLevel); // NOLINT(misc-misplaced-const): the handle is const, not the region
    if (!made) return;
    if (FFirstRegion[FLevel]) {
        FSlots.Put(FLevel - 1, FSlots.Release(FLevel));
        FFirstRegion[FLevel] = false;
    } else {
        const HRGN into = FSlots.Get(FLevel - 1); // NOLINT(misc-misplaced-const): as above
        CombineRgn(into, into, made, FOperation[FLevel]);
        FSlots.Put(FLevel, nullptr);
    }
}

RECT RegionLanguage::BoxParameters(std::string_view params) {
    RequireCommas(params, 3);
    RECT rect;
    rect.left = NextParameter(params);
    rect.top = NextParameter(params);
    rect.right = NextParameter(params);
    rect.bottom = NextParameter(params);
    return rect;
}

void RegionLanguage::Rectangle(std::string_view params) {
    FSlots.Put(FLevel, CreateRectRgnIndirect(BoxParameters(params)));
}

void RegionLanguage::Ellipse(std::string_view params) {
    FSlots.Put(FLevel, CreateEllipticRgnIndirect(BoxParameters(params)));
}

void RegionLanguage::RoundRectangle(std::string_view params) {
    RequireCommas(params, 5);
    const int32_t x1 = NextParameter(params);
    const int32_t y1 = NextParameter(params);
    const int32_t x2 = NextParameter(params);
    const int32_t y2 = NextParameter(params);
    const int32_t w = NextParameter(params);
    const int32_t h = NextParameter(params);
    FSlots.Put(FLevel, CreateRoundRectRgn(x1, y1, x2, y2, w, h));
}

void RegionLanguage::Polygon(std::string_view params, int fillMode) {
    const size_t commas = static_cast<size_t>(std::count(params.begin(), params.end(), ','));
    if (commas % 2 == 0 || commas < 5) Fail("Invalid number of parameters");
    // The point buffer lives for this command only, and goes also when a piece fails.
    std::vector<POINT> points((commas + 1) / 2);
    for (POINT& point : points) {
        point.x = NextParameter(params);
        point.y = NextParameter(params);
    }
    FSlots.Put(FLevel, CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode));
}

void RegionLanguage::ExternalRegion(std::string_view params) {
    if (params.size() < 3) Fail("Syntax error");
    const char horizontal = params[0];
    const char vertical = params[1];
    params.remove_prefix(2);
    int32_t xy[2];
    for (int32_t& value : xy) {
        const size_t comma = params.find(',');
        if (comma == std::string_view::npos) Fail("Invalid number of parameters");
        value = EvaluatePiece(params.substr(0, comma));
        params.remove_prefix(comma + 1);
    }
    const std::string name(params);

    HRGN region = nullptr;
    int32_t width = -1;
    int32_t height = -1;
    if (!FContext.FindExternalRegion(name, region, width, height)) {
        FContext.ShowMessage("External region " + name + " not found");
        return;
    }
    FSlots.Put(FLevel, region);
    if (!region) return;

    RECT box{};
    GetRgnBox(region, &box);
    int64_t left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    if (width != -1) {
        left = 0;
        right = width;
    }
    if (height != -1) {
        top = 0;
        bottom = height;
    }
    const int64_t x = xy[0];
    const int64_t y = xy[1];
    int64_t dx = 0;
    switch (horizontal) {
    case 'L': dx = x - left; break;
    case 'C': dx = x - (left + right) / 2; break;
    case 'R': dx = x - right; break;
    default: Fail("Syntax error");
    }
    OffsetRgn(region, Wrap(dx), 0);
    int64_t dy = 0;
    switch (vertical) {
    case 'T': dy = y - top; break;
    case 'C': dy = y - (top + bottom) / 2; break;
    case 'B': dy = y - bottom; break;
    default: Fail("Syntax error");
    }
    OffsetRgn(region, 0, Wrap(dy));
}

void RegionLanguage::SetOperation(int mode) { FOperation[FLevel] = mode; }

void RegionLanguage::OpenBlock() {
    if (FLevel >= kMaxLevel) Fail("Too many brackets");
    ++FLevel;
    FOperation[FLevel] = RGN_OR;
    FFirstRegion[FLevel] = true;
}

void RegionLanguage::CloseBlock() {
    if (FLevel <= 1) Fail("'}' without '{'");
    FSlots.Put(FLevel, nullptr);
    --FLevel;
}

// Counted before any piece is evaluated, so a count error wins over an error in a piece.
void RegionLanguage::RequireCommas(std::string_view params, size_t commas) const {
    if (static_cast<size_t>(std::count(params.begin(), params.end(), ',')) != commas)
        Fail("Invalid number of parameters");
}

// Evaluates the piece up to the next comma (or the end) and removes it with its comma.
int32_t RegionLanguage::NextParameter(std::string_view& params) {
    const size_t comma = params.find(',');
    const std::string_view piece = params.substr(0, comma);
    params.remove_prefix(comma == std::string_view::npos ? params.size() : comma + 1);
    return EvaluatePiece(piece);
}

// Whatever follows a complete expression is ignored.
int32_t RegionLanguage::EvaluatePiece(std::string_view piece) {
    FPiece = piece;
    FPos = 0;
    FParenDepth = 0;
    return Expression();
}

int32_t RegionLanguage::Expression() {
    int32_t value = Term();
    for (;;) {
        const char op = Peek();
        if (op != '+' && op != '-') return value;
        ++FPos;
        const int64_t right = Term();
        value = Wrap(op == '+' ? value + right : value - right);
    }
}

int32_t RegionLanguage::Term() {
    int32_t value = Factor();
    for (;;) {
        const char op = Peek();
        if (op != '*' && op != '/') return value;
        ++FPos;
        const int32_t right = Factor();
        if (op == '*') {
            value = Wrap(static_cast<int64_t>(value) * right);
        } else {
            if (right == 0) RaiseDivByZero();
            if (value == INT32_MIN && right == -1) RaiseIntOverflow();
            value /= right; // truncates toward zero
        }
    }
}

int32_t RegionLanguage::Factor() {
    const char c = Peek();
    if (c == '(') {
        if (FParenDepth >= kMaxParenDepth) Fail("Too many brackets");
        ++FParenDepth;
        ++FPos;
        const int32_t value = Expression();
        if (Peek() != ')') Fail("')' expected in position " + Position());
        ++FPos;
        --FParenDepth;
        return value;
    }
    if (c == '-') {
        // A run of signs is read in a loop: each one negates the factor after the run.
        bool negate = false;
        while (Peek() == '-') {
            ++FPos;
            negate = !negate;
        }
        const int32_t value = Factor();
        return negate ? Wrap(-static_cast<int64_t>(value)) : value;
    }
    if (IsAsciiDigit(c)) return Number();
    switch (c) {
    case 'B':
    case 'C':
    case 'H':
    case 'R':
    case 'W':
    case 'X':
    case 'Y': ++FPos; return Variable(c);
    default: Fail("Syntax error in position " + Position());
    }
}

// Literals wider than 32 bits keep their low 32 bits, like the arithmetic.
int32_t RegionLanguage::Number() {
    uint32_t value = 0;
    if (Peek() == '0' && FPos + 1 < FPiece.size() && FPiece[FPos + 1] == 'X') {
        FPos += 2;
        for (int digit; (digit = AsciiHexValue(Peek())) >= 0; ++FPos)
            value = value * 16u + static_cast<uint32_t>(digit);
    } else {
        for (; IsAsciiDigit(Peek()); ++FPos) value = value * 10u + static_cast<uint32_t>(Peek() - '0');
    }
    return static_cast<int32_t>(value);
}

// Each occurrence reads the form afresh, and only what it needs. All values are window
// coordinates.
int32_t RegionLanguage::Variable(char name) {
    const RegionGeometry g = FContext.Geometry();
    switch (name) {
    case 'W': return Wrap(static_cast<int64_t>(g.Width) - FContext.DesignExtraWidth());
    case 'H': return Wrap(static_cast<int64_t>(g.Height) - FContext.DesignExtraHeight());
    case 'X':
    case 'R': {
        const int64_t left = static_cast<int64_t>(g.ClientOriginX) - g.Left - FContext.DesignOffsetX();
        return Wrap(name == 'X' ? left : left + g.ClientWidth);
    }
    default: { // 'C', 'B', 'Y'
        const int64_t top = static_cast<int64_t>(g.ClientOriginY) - g.Top - FContext.DesignOffsetY();
        if (name == 'C') return Wrap(top);
        if (name == 'B') return Wrap(top + g.ClientHeight);
        return Wrap(top - (g.SmallCaption ? FContext.SmallCaptionHeight() : FContext.CaptionHeight()));
    }
    }
}

// Past the piece's end reads the appended blank, which ends every expression.
char RegionLanguage::Peek() const { return FPos < FPiece.size() ? FPiece[FPos] : ' '; }

std::string RegionLanguage::Position() const { return std::to_string(FPos + 1); }
