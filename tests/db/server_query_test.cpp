// TQuery on the database servers of the test script: PostgreSQL through psqlODBC and
// MariaDB through its ODBC driver. One table of cases runs on each engine; where the
// engines differ (their SQL, what a failed batch leaves behind), the case says so per
// engine. The multi-statement cases and those of saved script files run on SQLite as well.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>

#include "db/db_errors.h"
#include "db/delimiter_hint.h"
#include "db/query.h"
#include "db/session.h"
#include "db_test_setup.h"
#include "query_runner.h"

namespace {

enum class Engine { Sqlite, Postgres, MariaDb };

// A query answered with SqliteValue; any other statement run on the file.
std::string SqliteAdmin(const std::string& path, const std::string& sql) {
    if (sql.rfind("select", 0) == 0) return SqliteValue(path, sql);
    sqlite3* db = nullptr;
    char* error = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
    return {};
}

const char* NameOf(Engine engine) {
    switch (engine) {
    case Engine::Sqlite: return "Sqlite";
    case Engine::Postgres: return "Postgres";
    case Engine::MariaDb: return "MariaDb";
    }
    return "?";
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) { return NameOf(info.param); }
// The engine's name where a test's parameter is shown (the test lists, ctest).
void PrintTo(Engine engine, std::ostream* os) { *os << NameOf(engine); }

// Picks the text for the engine under test.
struct TPerEngine {
    std::string Sqlite, Postgres, MariaDb;
    const std::string& For(Engine engine) const {
        return engine == Engine::Sqlite ? Sqlite : engine == Engine::Postgres ? Postgres : MariaDb;
    }
};

class EngineQuery : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        setup = &DbTestSetup();
        if (GetParam() == Engine::Postgres && !setup->HasPostgres)
            GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
        if (GetParam() == Engine::MariaDb && !setup->HasMariaDb)
            GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on "
                            "(run the tests under scripts/mariadb-virtualenv)";
        table = ProcessUniqueName("vx");
        Admin("drop table if exists " + table);
        query = Create<TQuery>(nullptr);
        query->SetSession(&session);
        query->SetDatabaseName(GetParam() == Engine::Sqlite     ? setup->SqliteDsn
                               : GetParam() == Engine::Postgres ? setup->PgDsn
                                                                : setup->MariaConnection);
    }
    void TearDown() override {
        if (query) query->Free();
        if (!IsSkipped()) Admin("drop table if exists " + table);
    }

    // Runs sql outside the session, as the engine's administrator.
    std::string Admin(const std::string& sql) const {
        switch (GetParam()) {
        case Engine::Sqlite: return SqliteAdmin(setup->SqlitePath, sql);
        case Engine::Postgres: return Psql(sql);
        case Engine::MariaDb: return MariaSql("use " + MariaDatabase() + ";\n" + sql);
        }
        return {};
    }
    static std::string MariaDatabase() {
        const char* name = std::getenv("MARIADB_DATABASE");
        return name ? name : "";
    }
    // The table's values in ascending order, separated by commas ("" when there are none).
    std::string Values() const {
        return Admin(GetParam() == Engine::Postgres
                         ? "select coalesce(string_agg(x::text, ',' order by x), '') from " + table
                     : GetParam() == Engine::MariaDb
                         ? "select coalesce(group_concat(x order by x), '') from " + table
                         : "select coalesce(group_concat(x), '') from (select x from " + table +
                               " order by x) s");
    }
    bool TableExists() const {
        return Admin(GetParam() == Engine::Sqlite
                         ? "select count(*) from sqlite_master where name = '" + table + "'"
                     : GetParam() == Engine::Postgres
                         ? "select count(*) from pg_tables where tablename = '" + table + "'"
                         : "select count(*) from information_schema.tables where table_name = '" + table +
                               "'") == "1";
    }
    // Ends the server side of the session's connection; returns how many were ended.
    std::string KillSessionConnection() const {
        if (GetParam() == Engine::Postgres)
            return Psql("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                        "where application_name = '" +
                        setup->AppName + "'");
        std::string ids =
            MariaSql("select id from information_schema.processlist where user = '" + setup->MariaUser + "'");
        if (ids.empty() || ids.find('\n') != std::string::npos) return "connections: " + ids;
        MariaSql("kill " + ids);
        return "1";
    }
    void Run(const std::string& text) { RunText(*query, text); }
    EDBEngineError RunFailing(const std::string& text) { return RunTextFailing(*query, text); }

    const TDbTestSetup* setup = nullptr;
    TSession session;
    TQuery* query = nullptr;
    std::string table;
};

// The server engines.
class ServerQuery : public EngineQuery {};
// Every engine, SQLite included.
class MultiStatement : public EngineQuery {};

TEST_P(ServerQuery, OneStatementRuns) {
    Run("create table " + table + " (x int)");
    Run("insert into " + table + " values (42)");
    EXPECT_EQ(Values(), "42");
}

TEST_P(ServerQuery, DoubledColonsAreEscapesAndQuotedColonsReachTheServerUnchanged) {
    Run("create table " + table + " (x varchar(20))");
    const TPerEngine insert{
        "", " select 1::::int::::text || ':' || 'a::b' || \":x\" from (select 'q' as \":x\") s",
        // MariaDB: ":=" assigns, and "..." is a string.
        " select @v ::= concat('1', ':', 'a::b', \":x\")"};
    Run("insert into " + table + insert.For(GetParam()));
    EXPECT_EQ(Admin("select x from " + table), GetParam() == Engine::Postgres ? "1:a::bq" : "1:a::b:x");
    if (GetParam() == Engine::Postgres) {
        // A cast written with one "::" reaches the server as "1:int", which it rejects.
        EDBEngineError e = RunFailing("select 1::int");
        EXPECT_EQ(e.Errors(0).Message.rfind("[42601] ", 0), 0u) << e.Errors(0).Message;
    }
}

TEST_P(ServerQuery, UpdateTouchingNoRowSucceeds) {
    Run("create table " + table + " (x int)");
    EXPECT_NO_THROW(Run("update " + table + " set x = 1 where x = 99"));
    EXPECT_NO_THROW(Run("delete from " + table));
}

// A notice (PostgreSQL) or note (MariaDB) comes back as SQL_SUCCESS_WITH_INFO.
TEST_P(ServerQuery, NoticeIsSuccess) {
    const TPerEngine text{"", "DO $$ BEGIN RAISE NOTICE 'x'; END $$",
                          "drop table if exists " + table + "_none"};
    EXPECT_NO_THROW(Run(text.For(GetParam())));
}

TEST_P(ServerQuery, ErrorAfterAFirstResultSetIsReported) {
    Run("create table " + table + " (x int)");
    const TPerEngine failing{"", "select 1/0", "select no_such_column from " + table};
    EDBEngineError e =
        RunFailing("select 1;\ninsert into " + table + " values (1);\n" + failing.For(GetParam()));
    ASSERT_GE(e.ErrorCount(), 1);
    const TPerEngine state{"", "[22012] ", "[42S22] "};
    EXPECT_EQ(e.Errors(0).Message.rfind(state.For(GetParam()), 0), 0u) << e.Errors(0).Message;
    // PostgreSQL runs a text as one transaction; MariaDB commits each statement.
    EXPECT_EQ(Values(), GetParam() == Engine::Postgres ? "" : "1");
}

TEST_P(ServerQuery, ErrorWhileRowsAreSentIsReported) {
    const TPerEngine text{"", "select 10 / (3 - g) from generate_series(1, 5) g",
                          "select seq, (select 1 union select seq) from seq_1_to_5"};
    EDBEngineError e = RunFailing(text.For(GetParam()));
    ASSERT_GE(e.ErrorCount(), 1);
    const TPerEngine state{"", "[22012] ", "[21000] "};
    EXPECT_EQ(e.Errors(0).Message.rfind(state.For(GetParam()), 0), 0u) << e.Errors(0).Message;
}

TEST_P(ServerQuery, RaisedErrorKeepsItsStateNativeCodeAndText) {
    const TPerEngine text{"",
                          "DO $$ BEGIN RAISE NOTICE 'first notice'; "
                          "RAISE EXCEPTION 'the failure' USING ERRCODE = '22023'; END $$",
                          "SIGNAL SQLSTATE '22023' SET MESSAGE_TEXT = 'the failure', MYSQL_ERRNO = 1644"};
    EDBEngineError e = RunFailing(text.For(GetParam()));
    ASSERT_EQ(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).ErrorCode, 22023);
    EXPECT_EQ(e.Errors(0).Message.rfind("[22023] ", 0), 0u) << e.Errors(0).Message;
    EXPECT_NE(e.Errors(0).Message.find("the failure"), std::string::npos) << e.Errors(0).Message;
    if (GetParam() == Engine::MariaDb) {
        EXPECT_EQ(e.Errors(0).NativeError, 1644);
    }
}

TEST_P(ServerQuery, KilledConnectionIsDroppedAndTheNextScriptReconnects) {
    session.SetTrustedFor(std::chrono::hours(1)); // the script meets the lost connection
    Run("create table " + table + " (x int)");
    ASSERT_TRUE(session.IsConnected(query->DatabaseName()));
    EXPECT_EQ(KillSessionConnection(), "1");
    EDBEngineError e = RunFailing("insert into " + table + " values (1)");
    ASSERT_GE(e.ErrorCount(), 1);
    if (GetParam() == Engine::Postgres) {
        EXPECT_EQ(e.Errors(0).Message.rfind("[57P01] ", 0), 0u) << e.Errors(0).Message;
    }
    EXPECT_FALSE(session.IsConnected(query->DatabaseName())) << e.Errors(0).Message;
    Run("insert into " + table + " values (2)");
    EXPECT_EQ(Values(), "2");
}

// Checked before reuse, a connection whose server side was ended while idle is replaced
// before the script is sent: the script runs, once.
TEST_P(ServerQuery, KilledWhileIdleIsReplacedBeforeTheNextScript) {
    session.SetTrustedFor(std::chrono::seconds(0));
    Run("create table " + table + " (x int)");
    EXPECT_EQ(KillSessionConnection(), "1");
    Run("insert into " + table + " values (1)");
    Run("insert into " + table + " values (2)");
    EXPECT_EQ(Values(), "1,2");
    EXPECT_TRUE(session.IsConnected(query->DatabaseName()));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerQuery, ::testing::Values(Engine::Postgres, Engine::MariaDb),
                         EngineName);

TEST_P(MultiStatement, TextOfSeveralStatementsRunsWhole) {
    Run("create table " + table + " (x int);\ninsert into " + table + " values (1);\ninsert into " + table +
        " values (2);\n");
    EXPECT_EQ(Values(), "1,2");
}

// The classic trap of multi-result batches: the first result succeeds, the second is an
// error that only shows when it is asked for. The script fails with the server's error.
TEST_P(MultiStatement, ErrorInTheSecondStatementFailsWithTheServersError) {
    Run("create table " + table + " (x int)");
    EDBEngineError e = RunFailing("insert into " + table + " values (1);\ninsert into " + table +
                                  "_none values (2);\ninsert into " + table + " values (3);\n");
    ASSERT_GE(e.ErrorCount(), 1);
    const TPerEngine state{"", "[42P01] ", "[42S02] "}; // SQLite's texts carry no state
    EXPECT_EQ(e.Errors(0).Message.rfind(state.For(GetParam()), 0), 0u) << e.Errors(0).Message;
    EXPECT_NE(e.Errors(0).Message.find(table + "_none"), std::string::npos) << e.Errors(0).Message;
    // The server's own code: SQLite's SQLITE_ERROR, MariaDB's ER_NO_SUCH_TABLE; psqlODBC
    // gives its own code for every server error.
    const int native[] = {1, 1, 1146};
    EXPECT_EQ(e.Errors(0).NativeError, native[static_cast<int>(GetParam())]);
    // Nothing after the failing statement ran; before it, PostgreSQL rolls the text back
    // and the others keep what they committed.
    EXPECT_EQ(Values(), GetParam() == Engine::Postgres ? "" : "1");
}

// A text that fails after a first result set leaves nothing behind on the connection:
// the next text runs on the same connection as if it were the first.
TEST_P(MultiStatement, AFailedTextLeavesTheConnectionReadyForTheNext) {
    Run("create table " + table + " (x int)");
    for (int round = 0; round < 3; ++round) {
        RunFailing("select 1;\nselect x from " + table + "_none;\nselect 2;\n");
        Run("insert into " + table + " values (" + std::to_string(round) + ")");
    }
    EXPECT_EQ(Values(), "0,1,2");
}

// A run is a thread of its own, and the next run another one: a text that failed on one
// thread leaves nothing that makes the next thread's request, or the session's end, wait.
// (MariaDB's driver keeps its connection lock held by the thread whose text failed.)
TEST_P(MultiStatement, AFailedTextLeavesNothingThatBlocksAnotherThread) {
    Run("create table " + table + " (x int)");
    const auto onAThreadOfItsOwn = [](const std::function<void()>& request) {
        auto done = std::async(std::launch::async, request);
        if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "a request waited a minute for the connection";
            std::abort(); // the waiting thread cannot be ended otherwise
        }
        done.get();
    };
    onAThreadOfItsOwn([&] { RunFailing("select 1;\nselect x from " + table + "_none;\nselect 2;\n"); });
    onAThreadOfItsOwn([&] { Run("insert into " + table + " values (7)"); });
    onAThreadOfItsOwn([&] { RunFailing("insert into " + table + " values (8);\nselec 9;\n"); });
    EXPECT_EQ(Values(), GetParam() == Engine::Postgres ? "7" : "7,8");
    // The session ends on this thread (TearDown) as the program's does at exit.
}

INSTANTIATE_TEST_SUITE_P(Engines, MultiStatement,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres, Engine::MariaDb), EngineName);

// Script files as editors save them: UTF-16 of either byte order with its mark, UTF-8
// with or without one. Each inserts the same text, and every engine stores the same
// characters.
class SavedScript : public EngineQuery {
protected:
    // Loads the file of bytes as the script run does and runs it.
    void RunFile(const std::string& bytes) {
        const std::string path = setup->Dir + "/" + table + ".sql";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        query->SQL().Clear();
        query->SQL().LoadFromFile(path);
        query->ExecSQL();
        query->Close();
    }
};

std::string Utf16Bytes(bool bigEndian, const std::u16string& units) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::u16string Widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

TEST_P(SavedScript, EveryEncodingStoresTheSameCharacters) {
    const std::string create = "create table " + table + " (x int, t ";
    Admin(create + (GetParam() == Engine::MariaDb ? "varchar(40) character set utf8mb4)" : "text)"));
    // Two-, three- and four-byte UTF-8 (the last a surrogate pair in UTF-16).
    const std::u16string text16 = u"M\u00FCller \u20AC \U0001D11E";
    const std::string text8 = "M\xC3\xBCller \xE2\x82\xAC \xF0\x9D\x84\x9E";
    auto insert = [&](int x) { return "insert into " + table + " values (" + std::to_string(x) + ", '"; };
    RunFile(Utf16Bytes(false, Widened(insert(1)) + text16 + u"')\r\n"));
    RunFile(Utf16Bytes(true, Widened(insert(2)) + text16 + u"')\r\n"));
    RunFile("\xEF\xBB\xBF" + insert(3) + text8 + "')\r\n");
    RunFile(insert(4) + text8 + "')\n");

    std::string hex;
    for (unsigned char c : text8) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
    const TPerEngine stored{
        "select group_concat(hex(t), ',') from (select t from " + table + " order by x)",
        "select string_agg(upper(encode(convert_to(t, 'UTF8'), 'hex')), ',' order by x) from " + table,
        "select group_concat(hex(t) order by x) from " + table};
    EXPECT_EQ(Admin(stored.For(GetParam())), hex + "," + hex + "," + hex + "," + hex);
}

INSTANTIATE_TEST_SUITE_P(Engines, SavedScript,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres, Engine::MariaDb), EngineName);

// mysql-client dumps put DELIMITER lines around triggers and routines; the server knows
// no such command. The text runs whole without them, BEGIN ... END blocks included.
class MariaDbDump : public EngineQuery {};

TEST_P(MariaDbDump, ATriggerRunsAsWrittenWithoutDelimiterLines) {
    Run("create table " + table +
        " (x int);\n"
        "create trigger " +
        table + "_bi before insert on " + table +
        " for each row\n"
        "begin\n  set new.x = new.x + 1;\n  set new.x = new.x * 10;\nend;\n"
        "insert into " +
        table + " values (1);\n");
    EXPECT_EQ(Values(), "20");
}

// The server's own entries stay as they are; a note after them says where to read on.
TEST_P(MariaDbDump, DelimiterLinesFailWithANoteAfterTheServersError) {
    Run("create table " + table + " (x int)");
    const EDBEngineError e =
        RunFailing("DELIMITER ;;\ncreate trigger " + table + "_bi before insert on " + table +
                   " for each row begin set new.x = new.x + 1; end ;;\n"
                   "DELIMITER ;\n");
    ASSERT_GE(e.ErrorCount(), 2);
    EXPECT_EQ(e.Errors(0).NativeError, 1064);
    EXPECT_EQ(e.Errors(0).Message.rfind("[42000] ", 0), 0u) << e.Errors(0).Message;
    EXPECT_NE(e.Errors(0).Message.find("DELIMITER"), std::string::npos) << e.Errors(0).Message;
    const TDBError& note = e.Errors(e.ErrorCount() - 1);
    EXPECT_EQ(note.ErrorCode, 0);
    EXPECT_EQ(note.NativeError, 0);
    EXPECT_EQ(note.Message, kDelimiterHint);
    // A syntax error of a script without such lines has the server's entries only.
    const EDBEngineError plain = RunFailing("selec 1");
    ASSERT_GE(plain.ErrorCount(), 1);
    EXPECT_EQ(plain.Errors(0).NativeError, 1064);
    EXPECT_NE(plain.Errors(plain.ErrorCount() - 1).Message, kDelimiterHint);
}

INSTANTIATE_TEST_SUITE_P(MariaDb, MariaDbDump, ::testing::Values(Engine::MariaDb), EngineName);

// MariaDB's driver sends a multi-statement text only when asked; the session asks unless
// the alias sets the driver's option value itself, which is then left as the user set it.
class MariaDbOption : public ::testing::Test {
protected:
    void SetUp() override {
        setup = &DbTestSetup();
        if (!setup->HasMariaDb)
            GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on "
                            "(run the tests under scripts/mariadb-virtualenv)";
        query = Create<TQuery>(nullptr);
        query->SetSession(&session);
    }
    void TearDown() override {
        if (query) query->Free();
    }
    const TDbTestSetup* setup = nullptr;
    TSession session;
    TQuery* query = nullptr;
};

TEST_F(MariaDbOption, AnOptionValueOfTheUsersOwnIsKept) {
    query->SetDatabaseName(setup->MariaConnection + "OPTION=2;");
    RunText(*query, "select 1");
    EDBEngineError e = RunTextFailing(*query, "select 1;\nselect 2;");
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).Message.rfind("[42000] ", 0), 0u) << e.Errors(0).Message;
    EXPECT_EQ(e.Errors(0).NativeError, 1064); // a syntax error at the second statement
}

TEST_F(MariaDbOption, ADriverNamedInTheConnectionStringIsRecognised) {
    query->SetDatabaseName(
        MariaConnectionString(std::getenv("MARIADB_PORT"), setup->MariaUser, setup->LoginPassword));
    EXPECT_NO_THROW(RunText(*query, "select 1;\nselect 2;"));
}

} // namespace
