/*
 * Checks that editing text in a pane does not damage bytes the pane cannot display. shownLine
 * replaces invalid UTF-8 with U+FFFD, which loses the original byte, so linesAfterPaneEdit
 * compares the pane with the old lines and takes untouched ones from the document.
 */
#include "shown_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LineList = std::vector<std::string>;

// "caf\xE9" is Latin-1: the pane shows its last byte as U+FFFD.
const LineList kLines = {"R0,0,10,1", "X", "D", "E0,0,5,5 caf\xE9", "O"};

LineList shown(const LineList& lines) {
    LineList result;
    for (const std::string& line : lines) result.push_back(shownLine(line));
    return result;
}

TEST(ShownLines, BytesThatAreNotUtf8ShowAsTheReplacementCharacter) {
    EXPECT_EQ(shownLine("caf\xE9"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(shownLine("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(ShownLines, AnEditKeepsTheBytesOfEveryLineItDidNotTouch) {
    struct Case {
        const char* what;
        LineList pane;     // what the pane shows after the edit
        LineList expected; // the document's lines
    };
    const LineList pane = shown(kLines);
    const std::string latin = kLines[3], replaced = pane[3];
    const std::vector<Case> cases = {
        {"nothing changed", pane, kLines},
        {"a digit typed on line 1",
         {"R0,0,10,10", "X", "D", replaced, "O"},
         {"R0,0,10,10", "X", "D", latin, "O"}},
        {"lines 1 and 5 changed",
         {"R0,0,10,10", "X", "D", replaced, "O2"},
         {"R0,0,10,10", "X", "D", latin, "O2"}},
        {"a line inserted before it",
         {"R0,0,10,1", "X", "Y", "D", replaced, "O"},
         {"R0,0,10,1", "X", "Y", "D", latin, "O"}},
        {"a line removed before it", {"R0,0,10,1", "D", replaced, "O"}, {"R0,0,10,1", "D", latin, "O"}},
        {"the line itself edited",
         {"R0,0,10,1", "X", "D", replaced + "!", "O"},
         {"R0,0,10,1", "X", "D", replaced + "!", "O"}},
        {"everything replaced", {"R0,0,W,H"}, {"R0,0,W,H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesAfterPaneEdit(kLines, c.pane), c.expected);
    }
}

} // namespace
