#pragma once
// One parameter of a region description: an integer expression, read exactly as the
// translation reads it, so that a tool can evaluate a single parameter or see how far
// the language reads it without translating a line of its own.
//
//   expression := term { ("+" | "-") term }
//   term       := factor { ("*" | "/") factor }
//   factor     := "(" expression ")" | "-" factor | number | variable
//   number     := "0X" { hexdigit } | digit { digit }
//   variable   := "B" | "C" | "H" | "R" | "W" | "X" | "Y"
//
// A piece is read from its first character with a blank appended; reading stops at the
// first character that cannot continue the expression, and the rest of the piece is
// ignored. ASCII letters are read in either case. Values are 32-bit integers that wrap
// around.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "region_language_context.h"

enum class RegionTokenKind { rtNumber, rtVariable, rtOperator, rtParenthesis };

// One token the reader took: the characters [Start, Start + Length) of the piece.
struct RegionToken {
    RegionTokenKind Kind = RegionTokenKind::rtNumber;
    size_t Start = 0;
    size_t Length = 0;
    bool operator==(const RegionToken&) const = default;
};

// How the language reads a piece, without evaluating it.
struct RegionExpressionReading {
    // Every token read, in order; they follow each other without a gap from the start.
    std::vector<RegionToken> Tokens;
    // Where reading stopped: the index of the first character not read (the piece's
    // length when it was read to its end), or of the character that was rejected.
    size_t End = 0;
    // The translation error the piece raises ("Syntax error in position 3", without a
    // line number); empty if none. A division by zero is no reading error: it depends
    // on the values.
    std::string Error;
};

class RegionExpression {
public:
    // The value of piece for context, as the translation evaluates a parameter. Throws
    // ECannotTranslate with the message of the piece alone (no line number), EDivByZero,
    // EIntOverflow, and whatever context throws.
    static int32_t Evaluate(std::string_view piece, RegionLanguageContext& context);

    // Reads piece without evaluating it: no variable is read and nothing is divided.
    static RegionExpressionReading Read(std::string_view piece);

private:
    // Evaluates when context is given; records the tokens when tokens is given.
    RegionExpression(std::string_view piece, RegionLanguageContext* context, std::vector<RegionToken>* tokens)
        : FPiece(piece), FContext(context), FTokens(tokens) {}

    // One function per production of the grammar above.
    int32_t Expression();
    int32_t Term();
    int32_t Factor();
    int32_t Number();
    int32_t Variable(char name);

    char Peek() const;
    // Takes length characters as one token of kind.
    void Take(RegionTokenKind kind, size_t length);
    std::string Position() const;

    // Peek() gives the appended blank at FPiece.size().
    std::string_view FPiece;
    RegionLanguageContext* FContext;
    std::vector<RegionToken>* FTokens;
    size_t FPos = 0;
    int FParenDepth = 0;
};
