/*
 * Checks string helpers that need no server: turning a five-character SQLSTATE into a number, and
 * quoting and reading connection string attributes. The quoting and reading tests rely on one
 * brace rule: a braced value ends at a single closing brace, and a doubled one stands for the
 * character itself. Changing that rule on one side only would let a quoted value be read as
 * further attributes.
 */
#include "db/odbc_diagnostics.h"

#include <gtest/gtest.h>

#include "db/connection_string.h"

namespace {

// An all-digit state usually reads as its number, so 08001 gives 8001, while 08S01 keeps its class
// and gives 8999. The digits 60000 give 65000, not the 60000 that HY000 yields.
TEST(EngineErrorCode, ReadsLikeTheSqlState) {
    const struct {
        const char* state;
        unsigned code;
    } cases[] = {
        {"42601", 42601}, {"23505", 23505}, {"22012", 22012}, {"08001", 8001},  {"08S01", 8999},
        {"57P01", 57999}, {"42P01", 42999}, {"01000", 1000},  {"HY000", 60000}, {"HY010", 60010},
        {"IM002", 61002}, {"0A000", 62000}, {"3D000", 63000}, {"P0001", 64001}, {"XX000", 64000},
        {"72000", 64000}, {"ZZ999", 65000}, {"", 65000},      {"4260", 65000},  {"60000", 65000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(EngineErrorCode(c.state), c.code);
    }
}

TEST(ConnectionString, QuotedValuesCannotAddAttributes) {
    EXPECT_EQ(QuoteConnectionValue("plain_user-1.x@host"), "plain_user-1.x@host");
    EXPECT_EQ(QuoteConnectionValue(""), "");
    EXPECT_EQ(QuoteConnectionValue("two words"), "{two words}");
    EXPECT_EQ(QuoteConnectionValue("a=b"), "{a=b}");
    EXPECT_EQ(QuoteConnectionValue("a;PWD=x"), "{a;PWD=x}");
    EXPECT_EQ(QuoteConnectionValue("p}w;CommLog=1"), "{p}}w;CommLog=1}");
    // Each inner brace is doubled, making four, and the outer pair is added around them.
    EXPECT_EQ(QuoteConnectionValue("}}"), "{}}}}}");
    EXPECT_EQ(QuoteConnectionValue("{x"), "{{x}");
}

// The first equals sign ends an attribute's name, so the pwd= within the Database path is part of
// its value.
TEST(ConnectionString, FindsAPasswordAttribute) {
    const struct {
        const char* text;
        bool has;
    } cases[] = {
        {"DSN=x;PWD=secret", true},       {"Driver=a; pwd = s", true},       {"DSN=x;Password={a;b}", true},
        {"DSN=x;UID=u", false},           {"DSN={PWD=x};UID=u", false}, // inside a braced value
        {"DSN={a}};PWD=x};UID=u", false},                               // doubled brace inside a value
        {"DSN={a}};b};PWD=y", true},      {"Database=/tmp/pwd=1.db", false}, {"no attributes at all", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HasPasswordAttribute(c.text), c.has);
    }
}

// The attribute that decides whether the session asks a driver for multi-statement texts.
TEST(ConnectionString, ReadsAnAttributesValue) {
    const struct {
        const char* text;
        const char* key;
        const char* value; // nullptr: no such attribute
    } cases[] = {
        {"Driver=MariaDB Unicode;Server=h", "DRIVER", "MariaDB Unicode"},
        {"DSN=x; option = 3;", "OPTION", "3"},
        {"DSN=x;OPTIONS=2", "OPTION", nullptr},
        {"Driver={Maria}}DB};OPTION=1", "Driver", "Maria}DB"},
        {"DSN={OPTION=1};UID=u", "OPTION", nullptr}, // inside a braced value
        {"DSN=x;UID=u", "OPTION", nullptr},
        {"no attributes at all", "OPTION", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        const std::optional<std::string> value = ConnectionAttribute(c.text, c.key);
        // Must stop on a mismatch: the comparison below dereferences value, which is undefined
        // when it is empty.
        ASSERT_EQ(value.has_value(), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(*value, c.value);
        }
    }
}

} // namespace
