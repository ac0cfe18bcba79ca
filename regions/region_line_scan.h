#pragma once
// How the region description language reads one line: its command and where the pieces
// of its parameter text lie. The translation executes every line from this scan, and a
// tool that reads a line reads it through the same scan, so both read a line alike.
//
// The command is the line's first character, in either ASCII case (no blank may precede
// it); the rest of the line is the parameter text:
//   R l,t,r,b | E l,t,r,b      exactly 3 commas
//   U x1,y1,x2,y2,w,h          exactly 5 commas
//   L|W x1,y1,...,xn,yn        an odd number of commas, at least 5
//   T h v x,y,name             at least 3 characters: two alignment letters, then x and
//                              y each up to a comma, and the rest of the line is the name
//   A | O | X | D | { | }      the parameter text is ignored
// Each piece is one expression (region_expression.h).
#include <cstddef>
#include <string_view>
#include <vector>

enum class RegionCommand {
    rcNone, // the empty line: skipped, but counted
    rcRectangle,
    rcEllipse,
    rcRoundRect,
    rcPolygon,        // fill mode ALTERNATE
    rcWindingPolygon, // fill mode WINDING
    rcExternal,
    rcAnd,
    rcOr,
    rcXor,
    rcDiff,
    rcOpenBlock,
    rcCloseBlock,
    rcUnknown, // any other first character
};

// The characters [Start, Start + Length) of a line.
struct RegionSpan {
    size_t Start = 0;
    size_t Length = 0;
    std::string_view Of(std::string_view line) const { return line.substr(Start, Length); }
    bool operator==(const RegionSpan&) const = default;
};

struct RegionLineScan {
    RegionCommand Command = RegionCommand::rcNone;
    // The pieces that are evaluated as expressions, in the order they are evaluated: for
    // R, E, U, L and W every piece between the commas of the parameter text, the last
    // one to the end of the line (also when their count is wrong); for T, x and y as far
    // as a comma follows each.
    std::vector<RegionSpan> Pieces;
    // T: the alignment letters (upper-cased; 0 when the parameter text is too short) and
    // the name (empty when a comma is missing).
    char HorizontalAlignment = 0;
    char VerticalAlignment = 0;
    RegionSpan Name;
    // The translation error the line's form raises, without a line number: "Unknown
    // command", "Invalid number of parameters" or "Syntax error"; empty if none. R, E,
    // U, L and W raise it before any piece is evaluated, T after evaluating the pieces
    // it found.
    std::string_view Error;
    bool operator==(const RegionLineScan&) const = default;
};

RegionLineScan ScanRegionLine(std::string_view line);
// The same into scan, reusing the room its pieces already have (a translation scans
// every line into one).
void ScanRegionLine(std::string_view line, RegionLineScan& scan);

// The command character of command, upper case (0 for rcNone and rcUnknown).
char RegionCommandLetter(RegionCommand command);
