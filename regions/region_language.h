#pragma once
// The region description language: evaluates a description into one region handle.
//
// A description is lines separated by CR LF (a lone CR or LF is an ordinary character),
// one command per line, read without regard to ASCII case. An empty line is skipped but
// still counted. Each line is read by ScanRegionLine (region_line_scan.h: the commands
// and their parameter texts) and each parameter by RegionExpression (region_expression.h:
// the expressions): what this class adds is what the commands do.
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
#include "region_line_scan.h"

class RegionLanguage {
public:
    explicit RegionLanguage(RegionLanguageContext& context) : FContext(context) {}

    // The region described (the caller owns it), or 0 when no command produced one.
    // Throws ECannotTranslate "<message> in line <n>" (its Line n) for every translation
    // error; EDivByZero and EIntOverflow from division, without a line number; and
    // whatever the context throws. After any failure no region of the evaluation is left.
    HRGN Translate(const std::string& description);

private:
    static constexpr int kMaxLevel = 15;

    void ExecuteLine(std::string_view line);
    void PlaceCommandRegion();

    // Commands, each given its line and the line's scan.
    void Rectangle(std::string_view line, const RegionLineScan& scan);             // R l,t,r,b
    void Ellipse(std::string_view line, const RegionLineScan& scan);               // E l,t,r,b
    void RoundRectangle(std::string_view line, const RegionLineScan& scan);        // U x1,y1,x2,y2,w,h
    void Polygon(std::string_view line, const RegionLineScan& scan, int fillMode); // L|W x1,y1,...
    void ExternalRegion(std::string_view line, const RegionLineScan& scan);        // T h v x,y,name
    void SetOperation(int mode);                                                   // A | O | X | D
    void OpenBlock();                                                              // {
    void CloseBlock();                                                             // }

    // Parameters.
    RECT BoxParameters(std::string_view line, const RegionLineScan& scan); // l,t,r,b
    int32_t Parameter(std::string_view line, const RegionLineScan& scan, size_t index);

    RegionLanguageContext& FContext;
    RegionSlots FSlots;
    int FLevel = 1;
    std::array<int, kMaxLevel + 1> FOperation{};
    std::array<bool, kMaxLevel + 1> FFirstRegion{};
    int FLineNumber = 1;
    // The line being executed; one for all lines, so that its pieces are allocated once.
    RegionLineScan FScan;
};
