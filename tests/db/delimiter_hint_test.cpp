// The note added to MySQL's and MariaDB's syntax error when the script holds DELIMITER
// lines of the mysql client: added only then, after the engine's entries, which stay as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/db_errors.h"
#include "db/delimiter_hint.h"

namespace {

// Both sample errors carry the same ErrorCode, 42999, so only the native number and the message
// text tell a syntax error from a missing table.
const TDBError kSyntax{42999, 1064, "[42000] You have an error in your SQL syntax near 'DELIMITER ;;'"};
const TDBError kNoTable{42999, 1146, "[42S02] Table 'shop.t' doesn't exist"};

TEST(DelimiterHint, IsAddedOnlyToASyntaxErrorOfATextWithADelimiterLine) {
    const struct {
        const char* name;
        std::vector<TDBError> entries;
        std::string text;
        // True when exactly one entry is expected after those in entries; false when the list must
        // come back unchanged, even if it is empty.
        bool hinted;
    } cases[] = {
        {"dump of a trigger",
         {kSyntax},
         "DELIMITER ;;\nCREATE TRIGGER x BEFORE INSERT ON t FOR EACH ROW "
         "BEGIN END ;;\nDELIMITER ;\n",
         true},
        {"on a later line, indented, lower case", {kSyntax}, "select 1;\n  \tdelimiter $$\n", true},
        {"the syntax error not first", {kNoTable, kSyntax}, "DELIMITER //\n", true},
        {"no delimiter line", {kSyntax}, "selec 1", false},
        {"delimiter in a comment", {kSyntax}, "-- DELIMITER ;;\nselec 1", false},
        {"delimiter inside a line", {kSyntax}, "select 'DELIMITER ;;'", false},
        {"a longer word", {kSyntax}, "DELIMITERS ;;\n", false},
        {"another error", {kNoTable}, "DELIMITER ;;\n", false},
        {"no entries", {}, "DELIMITER ;;\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EDBEngineError hinted = WithDelimiterHint(MakeEngineError(c.entries), c.text);
        std::vector<TDBError> expected = c.entries;
        // The note is an entry with both codes 0, so it cannot be taken for an error of the
        // server.
        if (c.hinted) expected.push_back({0, 0, kDelimiterHint});
        // Stops the test on a count mismatch, since the loop below runs to the result's count and
        // would index past the end of expected.
        ASSERT_EQ(hinted.ErrorCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < hinted.ErrorCount(); ++i) {
            EXPECT_EQ(hinted.Errors(i).ErrorCode, expected[i].ErrorCode);
            EXPECT_EQ(hinted.Errors(i).NativeError, expected[i].NativeError);
            EXPECT_EQ(hinted.Errors(i).Message, expected[i].Message);
        }
        // The combined message must match that of an error built from the expected list, so a note
        // present only among the entries would fail here.
        EXPECT_EQ(hinted.Message(), MakeEngineError(expected).Message());
    }
}

} // namespace
