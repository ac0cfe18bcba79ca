#include "db/param_check.h"

#include <gtest/gtest.h>

#include "db/db_errors.h"

namespace {

TEST(ParamCheck, MarkersOutsideQuotesAreErrors) {
    const struct {
        const char* text;
        const char* parameter; // nullptr: no marker
    } cases[] = {
        {"select * from t where id = :id", "id"},
        {"update t set a=:new_value_2 where b=1", "new_value_2"},
        {"select :1", "1"},
        {"insert into t values (:a, :b)", "a"},
        {"select ':name' from t", nullptr},
        {"select \":name\" from t", nullptr},
        {"select 'it''s :x' from t", nullptr},
        {"select 'a' || :tail", "tail"},
        {"select '\"' || :q", "q"}, // a double quote inside single quotes opens nothing
        {"select 1::int", nullptr}, // "::" is the escape for ":", never a marker
        {"select x::::text from t", nullptr},
        {"select a[1 : 2] from t", nullptr}, // colon then blank
        {"select 1 as \"a:b\"", nullptr},
        {"select ': ' || 'x:'", nullptr},
        {"x := 1", nullptr},
        {":", nullptr},
        {"select 'unterminated :x", nullptr},
        {"select :::after", "after"},       // "::" then a marker
        {"-- note:todo\nselect 1", "todo"}, // comments are not quoted text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.parameter) {
            EXPECT_NO_THROW(CheckParams(c.text));
            continue;
        }
        try {
            CheckParams(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), std::string("No value for parameter '") + c.parameter + "'");
        }
    }
}

TEST(ParamCheck, DoubledColonOutsideQuotesIsSentAsOne) {
    const struct {
        const char* text;
        const char* sent; // nullptr: sent unchanged
    } cases[] = {
        {"select 1", nullptr},
        {"select ':x' || \"a::b\"", nullptr}, // quoted text is sent as written
        {"select 1::int", "select 1:int"},
        {"select 1::::int", "select 1::int"}, // how a PostgreSQL cast is written
        {"select ':' || 'a::b', x::::text", "select ':' || 'a::b', x::text"},
        {":::", "::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::string> sent = CheckParams(c.text);
        if (!c.sent)
            EXPECT_FALSE(sent.has_value()) << *sent;
        else
            EXPECT_EQ(sent.value_or("(unchanged)"), c.sent);
    }
}

} // namespace
