#include "region_line_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct ScanCase {
    // The alignment letters and the name are given for T lines only.
    ScanCase(std::string line, RegionCommand command, std::vector<std::string> pieces, std::string_view error,
             char horizontal = 0, char vertical = 0, std::string name = {})
        : Line(std::move(line)), Command(command), Pieces(std::move(pieces)), Error(error),
          Horizontal(horizontal), Vertical(vertical), Name(std::move(name)) {}
    std::string Line;
    RegionCommand Command;
    std::vector<std::string> Pieces; // as written in the line
    std::string_view Error;
    char Horizontal;
    char Vertical;
    std::string Name;
};

std::vector<std::string> PiecesOf(const std::string& line, const RegionLineScan& scan) {
    std::vector<std::string> pieces;
    for (const RegionSpan& piece : scan.Pieces) pieces.emplace_back(piece.Of(line));
    return pieces;
}

TEST(RegionLineScanTest, ReadsEachLineAsTheTranslationDoes) {
    using enum RegionCommand;
    constexpr std::string_view kCount = "Invalid number of parameters";
    const std::vector<ScanCase> cases = {
        {"", rcNone, {}, ""},
        {"R0,0,W,H", rcRectangle, {"0", "0", "W", "H"}, ""},
        {"r0,0,w,h", rcRectangle, {"0", "0", "w", "h"}, ""}, // spans of the text as written
        {"e10,10,50,50", rcEllipse, {"10", "10", "50", "50"}, ""},
        {"U0,0,W,H,5,5", rcRoundRect, {"0", "0", "W", "H", "5", "5"}, ""},
        {"L0,0,10,0,10,10", rcPolygon, {"0", "0", "10", "0", "10", "10"}, ""},
        {"w0,0,1,0,1,1,0,1", rcWindingPolygon, {"0", "0", "1", "0", "1", "1", "0", "1"}, ""},
        // The last piece runs to the end of the line: what the expression ignores is in it.
        {"R0,0,W,H) XYZ", rcRectangle, {"0", "0", "W", "H) XYZ"}, ""},
        // Blanks and empty pieces are the expression's errors, not the line's.
        {"R 0,0,W,H", rcRectangle, {" 0", "0", "W", "H"}, ""},
        {"R0,,W,H", rcRectangle, {"0", "", "W", "H"}, ""},
        // A wrong comma count: the pieces are still there, the line fails before them.
        {"R0,0,10", rcRectangle, {"0", "0", "10"}, kCount},
        {"R", rcRectangle, {""}, kCount},
        {"R0,0,(1,2),3,4", rcRectangle, {"0", "0", "(1", "2)", "3", "4"}, kCount},
        {"U0,0,10,10,5", rcRoundRect, {"0", "0", "10", "10", "5"}, kCount},
        {"L0,0,10,0,10", rcPolygon, {"0", "0", "10", "0", "10"}, kCount},
        {"L0,0,10,0,10,10,5", rcPolygon, {"0", "0", "10", "0", "10", "10", "5"}, kCount},
        {"W0,0,10,0", rcWindingPolygon, {"0", "0", "10", "0"}, kCount},
        // Only CR LF ends a line: a lone LF or CR is a character of it.
        {"R0,0,1,1\nE0,0,5,5", rcRectangle, {"0", "0", "1", "1\nE0", "0", "5", "5"}, kCount},
        // Only the first character counts, and no blank may precede it.
        {"OR", rcOr, {}, ""},
        {"and", rcAnd, {}, ""},
        {"XOR 1,2", rcXor, {}, ""},
        {"DIFF", rcDiff, {}, ""},
        {"{ the logo", rcOpenBlock, {}, ""},
        {"}", rcCloseBlock, {}, ""},
        {" R0,0,1,1", rcUnknown, {}, "Unknown command"},
        {"Q", rcUnknown, {}, "Unknown command"},
        {")", rcUnknown, {}, "Unknown command"},
        // T: two letters right after the command, x and y up to their commas, then the name.
        {"TCC100,50,logo", rcExternal, {"100", "50"}, "", 'C', 'C', "logo"},
        {"tcb1,2,Logo, big", rcExternal, {"1", "2"}, "", 'C', 'B', "Logo, big"},
        {"TRB W-4,H,X", rcExternal, {" W-4", "H"}, "", 'R', 'B', "X"},
        {"T,,1,2,N", rcExternal, {"1", "2"}, "", ',', ',', "N"},
        {"TQQ1,2,NOSUCH", rcExternal, {"1", "2"}, "", 'Q', 'Q', "NOSUCH"}, // letters checked later
        {"TLT1,2,", rcExternal, {"1", "2"}, "", 'L', 'T', ""},
        {"TLT", rcExternal, {}, "Syntax error"},
        {"TL", rcExternal, {}, "Syntax error"},
        {"TLT5", rcExternal, {}, kCount, 'L', 'T'},
        {"TLT5,6", rcExternal, {"5"}, kCount, 'L', 'T'}, // x is evaluated before y's comma is missed
    };
    RegionLineScan reused; // as the translation scans: every line into the same one
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const RegionLineScan scan = ScanRegionLine(c.Line);
        ScanRegionLine(c.Line, reused);
        EXPECT_EQ(reused, scan);
        EXPECT_EQ(scan.Command, c.Command);
        EXPECT_EQ(PiecesOf(c.Line, scan), c.Pieces);
        EXPECT_EQ(scan.Error, c.Error);
        EXPECT_EQ(scan.HorizontalAlignment, c.Horizontal);
        EXPECT_EQ(scan.VerticalAlignment, c.Vertical);
        EXPECT_EQ(scan.Name.Of(c.Line), c.Name);
    }
}

TEST(RegionLineScanTest, EachCommandLetterReadsAsItsCommand) {
    for (const char letter : std::string_view("REULWTAOXD{}")) {
        SCOPED_TRACE(letter);
        const RegionCommand command = ScanRegionLine(std::string(1, letter)).Command;
        EXPECT_NE(command, RegionCommand::rcUnknown);
        EXPECT_EQ(RegionCommandLetter(command), letter);
    }
    EXPECT_EQ(RegionCommandLetter(RegionCommand::rcUnknown), '\0');
    EXPECT_EQ(RegionCommandLetter(RegionCommand::rcNone), '\0');
}

} // namespace
