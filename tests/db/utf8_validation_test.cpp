// The UTF-8 check of texts sent to SQLite: every well-formed sequence passes, and the
// first byte of anything else is named with its place.
#include <gtest/gtest.h>

#include <string>

#include "db/db_errors.h"
#include "db/utf8_validation.h"

namespace {

TEST(Utf8Validation, WellFormedTextPasses) {
    const std::string cases[] = {
        "",
        "select 1",
        "M\xC3\xBCller",               // U+00FC, two bytes
        "\xE2\x82\xAC \xEF\xBF\xBF",   // U+20AC and U+FFFF, three bytes
        "\xED\x9F\xBF \xEE\x80\x80",   // U+D7FF and U+E000, either side of the surrogates
        "\xF0\x9D\x84\x9E",            // U+1D11E, four bytes
        "\xF4\x8F\xBF\xBF",            // U+10FFFF, the last code point
        "0123456789abcdef\xC3\xA9xyz", // after a run checked eight bytes at a time
    };
    for (const std::string& text : cases) EXPECT_NO_THROW(RefuseInvalidUtf8(text)) << text;
}

TEST(Utf8Validation, FirstMalformedByteIsNamedWithItsOffsetAndLine) {
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"Latin-1", "insert into t values ('M\xFCller')", "byte 0xFC at offset 24 (line 1)"},
        {"on a later line", "select 1;\nselect 2;\n-- caf\xE9\n", "byte 0xE9 at offset 26 (line 3)"},
        {"after eight ASCII bytes", "abcdefgh\x80", "byte 0x80 at offset 8 (line 1)"},
        {"lone continuation", "a\x80", "byte 0x80 at offset 1 (line 1)"},
        {"overlong two bytes", "\xC0\xAF", "byte 0xC0 at offset 0 (line 1)"},
        {"overlong three bytes", "\xE0\x80\xAF", "byte 0xE0 at offset 0 (line 1)"},
        {"overlong four bytes", "\xF0\x80\x80\xAF", "byte 0xF0 at offset 0 (line 1)"},
        {"encoded surrogate", "x\xED\xA0\x80", "byte 0xED at offset 1 (line 1)"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "byte 0xF4 at offset 0 (line 1)"},
        {"no such lead byte", "\xF5\x80\x80\x80", "byte 0xF5 at offset 0 (line 1)"},
        {"cut short by the end", "ok \xE2\x82", "byte 0xE2 at offset 3 (line 1)"},
        {"cut short by ASCII", "\xF0\x9D\x84x", "byte 0xF0 at offset 0 (line 1)"},
        {"good then bad", "\xC3\xBC\xFF", "byte 0xFF at offset 2 (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RefuseInvalidUtf8(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "The SQL text is not valid UTF-8: " + c.message);
        }
    }
}

} // namespace
