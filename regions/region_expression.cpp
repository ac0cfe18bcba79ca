#include "region_expression.h"

#include "region_errors.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

namespace {

// Deeper parenthesis nesting is refused, so that a hostile description cannot exhaust
// the stack of the recursive reader. No real description comes near it.
constexpr int kMaxParenDepth = 1000;

// All arithmetic is done wide and wrapped to 32 bits: overflow wraps, never traps.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

[[noreturn]] void Fail(std::string message) { throw ECannotTranslate(std::move(message)); }

} // namespace

int32_t RegionExpression::Evaluate(std::string_view piece, RegionLanguageContext& context) {
    return RegionExpression(piece, &context, nullptr).Expression();
}

RegionExpressionReading RegionExpression::Read(std::string_view piece) {
    RegionExpressionReading reading;
    RegionExpression reader(piece, nullptr, &reading.Tokens);
    try {
        reader.Expression();
    } catch (const ECannotTranslate& error) {
        reading.Error = error.Message();
    }
    reading.End = reader.FPos;
    return reading;
}

int32_t RegionExpression::Expression() {
    int32_t value = Term();
    for (;;) {
        const char op = Peek();
        if (op != '+' && op != '-') return value;
        Take(RegionTokenKind::rtOperator, 1);
        const int64_t right = Term();
        value = Wrap(op == '+' ? value + right : value - right);
    }
}

int32_t RegionExpression::Term() {
    int32_t value = Factor();
    for (;;) {
        const char op = Peek();
        if (op != '*' && op != '/') return value;
        Take(RegionTokenKind::rtOperator, 1);
        const int32_t right = Factor();
        if (op == '*') {
            value = Wrap(static_cast<int64_t>(value) * right);
        } else if (FContext) {
            if (right == 0) RaiseDivByZero();
            if (value == INT32_MIN && right == -1) RaiseIntOverflow();
            value /= right; // truncates toward zero
        }
    }
}

int32_t RegionExpression::Factor() {
    const char c = Peek();
    if (c == '(') {
        if (FParenDepth >= kMaxParenDepth) Fail("Too many brackets");
        ++FParenDepth;
        Take(RegionTokenKind::rtParenthesis, 1);
        const int32_t value = Expression();
        if (Peek() != ')') Fail("')' expected in position " + Position());
        Take(RegionTokenKind::rtParenthesis, 1);
        --FParenDepth;
        return value;
    }
    if (c == '-') {
        // A run of signs is read in a loop: each one negates the factor after the run.
        bool negate = false;
        while (Peek() == '-') {
            Take(RegionTokenKind::rtOperator, 1);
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
    case 'Y': Take(RegionTokenKind::rtVariable, 1); return Variable(c);
    default: Fail("Syntax error in position " + Position());
    }
}

// Literals wider than 32 bits keep their low 32 bits, like the arithmetic.
int32_t RegionExpression::Number() {
    const size_t start = FPos;
    uint32_t value = 0;
    if (Peek() == '0' && FPos + 1 < FPiece.size() && UpperCaseAscii(FPiece[FPos + 1]) == 'X') {
        FPos += 2;
        for (int digit; (digit = AsciiHexValue(Peek())) >= 0; ++FPos)
            value = value * 16u + static_cast<uint32_t>(digit);
    } else {
        for (; IsAsciiDigit(Peek()); ++FPos) value = value * 10u + static_cast<uint32_t>(Peek() - '0');
    }
    if (FTokens) FTokens->push_back(RegionToken{RegionTokenKind::rtNumber, start, FPos - start});
    return static_cast<int32_t>(value);
}

// Each occurrence reads the form afresh, and only what it needs. All values are window
// coordinates. Read without a context, a variable is 0.
int32_t RegionExpression::Variable(char name) {
    if (!FContext) return 0;
    RegionLanguageContext& context = *FContext;
    const RegionGeometry g = context.Geometry();
    switch (name) {
    case 'W': return Wrap(static_cast<int64_t>(g.Width) - context.DesignExtraWidth());
    case 'H': return Wrap(static_cast<int64_t>(g.Height) - context.DesignExtraHeight());
    case 'X':
    case 'R': {
        const int64_t left = static_cast<int64_t>(g.ClientOriginX) - g.Left - context.DesignOffsetX();
        return Wrap(name == 'X' ? left : left + g.ClientWidth);
    }
    default: { // 'C', 'B', 'Y'
        const int64_t top = static_cast<int64_t>(g.ClientOriginY) - g.Top - context.DesignOffsetY();
        if (name == 'C') return Wrap(top);
        if (name == 'B') return Wrap(top + g.ClientHeight);
        return Wrap(top - (g.SmallCaption ? context.SmallCaptionHeight() : context.CaptionHeight()));
    }
    }
}

// Past the piece's end reads the appended blank, which ends every expression.
char RegionExpression::Peek() const { return FPos < FPiece.size() ? UpperCaseAscii(FPiece[FPos]) : ' '; }

void RegionExpression::Take(RegionTokenKind kind, size_t length) {
    if (FTokens) FTokens->push_back(RegionToken{kind, FPos, length});
    FPos += length;
}

std::string RegionExpression::Position() const { return std::to_string(FPos + 1); }
