#pragma once
// The region description language: evaluates a description into one region handle.
//
// A description is lines separated by CR LF (a lone CR or LF is an ordinary character),
// one command per line, upper-cased (ASCII a-z only) before anything is read. An empty
// line is skipped but still counted. Each line is
//   line := command parameter-text
// where the command is the line's first character:
//   R l,t,r,b | E l,t,r,b | U x1,y1,x2,y2,w,h | L x1,y1,...,xn,yn | W x1,y1,...,xn,yn
//   | T h v x,y,name | A | O | X | D | { | }
// Parameters are the pieces between the commas; each is one expression, read from its
// first character with a blank appended; reading stops at the first character that
// cannot continue the expression. Values are 32-bit integers that wrap around.
//
// Blocks nest up to 15 levels. Each level has an operation (AND, OR, XOR, DIFF; OR at
// the start of every level) and a first-region flag: a level's first region is taken
// as it is, every later one is combined into it with the level's operation. A closed
// block's result is one region of the level outside it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gdi/gdi.h"
#include "region_language_context.h"
#include "region_language_slots.h"

class RegionLanguage {
public:
    explicit RegionLanguage(RegionLanguageContext& context) : FContext(context) {}

    // The region described (the caller owns it), or 0 when no command produced one.
    // Throws ECannotTranslate "<message> in line <n>" for every translation error;
    // EDivByZero and EIntOverflow from division, without a line number; and whatever
    // the context throws. After any failure no region of the evaluation is left.
    HRGN Translate(const std::string& description);

private:
    static constexpr int kMaxLevel = 15;

    void ExecuteLine(std::string_view line);
    void PlaceCommandRegion();

    // Commands.
    void Rectangle(std::string_view params);             // R l,t,r,b
    void Ellipse(std::string_view params);               // E l,t,r,b
    void RoundRectangle(std::string_view params);        // U x1,y1,x2,y2,w,h
    void Polygon(std::string_view params, int fillMode); // L|W x1,y1,x2,y2,x3,y3{,x,y}
    void ExternalRegion(std::string_view params);        // T h v x,y,name
    void SetOperation(int mode);                         // A | O | X | D
    void OpenBlock();                                    // {
    void CloseBlock();                                   // }

    // Parameters.
    RECT BoxParameters(std::string_view params); // l,t,r,b (exactly 3 commas)
    void RequireCommas(std::string_view params, size_t commas) const;
    int32_t NextParameter(std::string_view& params);
    int32_t EvaluatePiece(std::string_view piece);

    // Expressions, one function per precedence level.
    int32_t Expression();        // expression := term { ("+" | "-") term }
    int32_t Term();              // term := factor { ("*" | "/") factor }
    int32_t Factor();            // factor := "(" expression ")" | "-" factor | number | variable
    int32_t Number();            // number := "0X" { hexdigit } | digit { digit }
    int32_t Variable(char name); // variable := "B" | "C" | "H" | "R" | "W" | "X" | "Y"

    char Peek() const;
    std::string Position() const;

    RegionLanguageContext& FContext;
    RegionSlots FSlots;
    int FLevel = 1;
    std::array<int, kMaxLevel + 1> FOperation{};
    std::array<bool, kMaxLevel + 1> FFirstRegion{};
    int FLineNumber = 1;

    // The piece being read: Peek() gives the appended blank at FPiece.size().
    std::string_view FPiece;
    size_t FPos = 0;
    int FParenDepth = 0;
};
