#include "region_expression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "region_errors.h"
#include "stub_region_context.h"
#include "vcl/exception.h"

namespace {

// The stub's window: 360 x 119 at (100, 50) with its client area at (101, 51).
class RegionExpressionTest : public ::testing::Test {
protected:
    StubRegionContext Context;
};

TEST_F(RegionExpressionTest, EvaluatesOneParameterOverTheWholeIntegerRange) {
    const struct {
        std::string Piece;
        int32_t Value;
    } cases[] = {
        {"40000", 40000},
        {"-40000", -40000},
        {"2147483647", 2147483647},
        {"0x80000000", INT32_MIN},
        {"0XFFFFFFFF", -1},
        {"2147483647+1", INT32_MIN}, // wraps
        {"W*1000", 360000},
        {"w-10", 350}, // either case
        {"X", 1},
        {"W H", 360}, // a blank ends the expression
        {"7/2", 3},
        {"-7/2", -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Piece);
        EXPECT_EQ(RegionExpression::Evaluate(c.Piece, Context), c.Value);
    }
}

TEST_F(RegionExpressionTest, AnErrorOfOnePieceHasNoLine) {
    try {
        RegionExpression::Evaluate("W-", Context);
        ADD_FAILURE() << "no ECannotTranslate";
    } catch (const ECannotTranslate& error) {
        EXPECT_EQ(error.Message(), "Syntax error in position 3");
        EXPECT_EQ(error.Line, 0);
    }
    EXPECT_THROW(RegionExpression::Evaluate("W/(H-H)", Context), EDivByZero);
}

// The tokens of a reading, one "kind(text)" each.
std::string Shown(const std::string& piece, const RegionExpressionReading& reading) {
    std::string shown;
    for (const RegionToken& token : reading.Tokens) {
        if (!shown.empty()) shown += ' ';
        switch (token.Kind) {
        case RegionTokenKind::rtNumber: shown += 'n'; break;
        case RegionTokenKind::rtVariable: shown += 'v'; break;
        case RegionTokenKind::rtOperator: shown += 'o'; break;
        case RegionTokenKind::rtParenthesis: shown += 'p'; break;
        }
        shown += "(" + piece.substr(token.Start, token.Length) + ")";
    }
    return shown;
}

TEST_F(RegionExpressionTest, ReadingShowsWhatTheLanguageReadsAndWhereItStops) {
    const struct {
        std::string Piece;
        std::string Tokens;
        size_t End;
        std::string Error;
    } cases[] = {
        {"W-10/2", "v(W) o(-) n(10) o(/) n(2)", 6, ""},
        {"w+h", "v(w) o(+) v(h)", 3, ""},
        {"0x1F) rest", "n(0x1F)", 4, ""},
        {"0X", "n(0X)", 2, ""}, // "0X" alone is 0
        {"10X", "n(10)", 2, ""},
        {"W H", "v(W)", 1, ""},
        {"--5", "o(-) o(-) n(5)", 3, ""},
        {"(5)*X", "p(() n(5) p()) o(*) v(X)", 5, ""},
        {"W/0", "v(W) o(/) n(0)", 3, ""}, // nothing is divided
        {"W-", "v(W) o(-)", 2, "Syntax error in position 3"},
        {"(1", "p(() n(1)", 2, "')' expected in position 3"},
        {" W", "", 0, "Syntax error in position 1"},
        {"", "", 0, "Syntax error in position 1"},
        {"10-Z", "n(10) o(-)", 3, "Syntax error in position 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Piece);
        const RegionExpressionReading reading = RegionExpression::Read(c.Piece);
        EXPECT_EQ(Shown(c.Piece, reading), c.Tokens);
        EXPECT_EQ(reading.End, c.End);
        EXPECT_EQ(reading.Error, c.Error);
        // Evaluating fails with the same message, or not at all (a division by zero aside).
        std::string evaluated;
        try {
            RegionExpression::Evaluate(c.Piece, Context);
        } catch (const ECannotTranslate& error) {
            evaluated = error.Message();
        } catch (const EDivByZero&) {
        }
        EXPECT_EQ(evaluated, c.Error);
    }
}

} // namespace
