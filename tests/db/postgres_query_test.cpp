// TQuery on PostgreSQL through psqlODBC, on the throwaway cluster of the test script.
#include <gtest/gtest.h>

#include <chrono>

#include "db/db_errors.h"
#include "db/query.h"
#include "db/session.h"
#include "db_test_setup.h"
#include "query_runner.h"

namespace {

// Each test gets its own session, query and table name. Run is for text that must succeed;
// RunFailing hands back the error for the test to inspect.
class PostgresQuery : public ::testing::Test {
protected:
    void SetUp() override {
        setup = &DbTestSetup();
        if (!setup->HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
        // The name differs between processes, so tests running side by side do not share a table;
        // the drop clears one left by an earlier run.
        table = ProcessUniqueName("vx");
        Psql("drop table if exists " + table);
        query = Create<TQuery>(nullptr);
        query->SetSession(&session);
        query->SetDatabaseName(setup->PgDsn);
    }
    // GoogleTest calls this even after SetUp skipped, when query is still null and there is no
    // server to clean up.
    void TearDown() override {
        // The query points to the session, so it goes first; the session is a member and is
        // destroyed only after this body.
        if (query) query->Free();
        if (setup->HasPostgres) Psql("drop table if exists " + table);
    }

    void Run(const std::string& text) { RunText(*query, text); }
    EDBEngineError RunFailing(const std::string& text) { return RunTextFailing(*query, text); }

    const TDbTestSetup* setup = nullptr;
    TSession session;
    TQuery* query = nullptr;
    std::string table;
};

TEST_F(PostgresQuery, OneStatementRuns) {
    Run("create table " + table + " (x int)");
    Run("insert into " + table + " values (42)");
    EXPECT_EQ(Psql("select x from " + table), "42");
}

TEST_F(PostgresQuery, DoubledColonsAreEscapesAndQuotedColonsReachTheServerUnchanged) {
    Run("create table " + table + " (x text)");
    // Outside quotes each "::" is sent as ":", so 1::::int::::text arrives as 1::int::text. Quoted
    // text is untouched: ':' and 'a::b' stay as they are, and ":x" names the column holding q.
    // Joined, that is 1, :, a::b and q.
    Run("insert into " + table +
        " select 1::::int::::text || ':' || 'a::b' || \":x\" from (select 'q' as \":x\") s");
    EXPECT_EQ(Psql("select x from " + table), "1:a::bq");
    // A cast written with one "::" reaches the server as "1:int", which it rejects.
    EDBEngineError e = RunFailing("select 1::int");
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the SQLSTATE in brackets.
    EXPECT_EQ(e.Errors(0).Message.rfind("[42601] ", 0), 0u) << e.Errors(0).Message;
}

TEST_F(PostgresQuery, ThirdStatementFailsWholeTextRolledBack) {
    EDBEngineError e = RunFailing("create table " + table + " (x int);\ninsert into " + table +
                                  " values (1);\ninsert into no_such_table values (2);\n");
    ASSERT_GE(e.ErrorCount(), 1);
    // A state with a letter cannot be a number as it stands, and 42P01 gives 42999; all-digit
    // states such as 22012 keep their value.
    EXPECT_EQ(e.Errors(0).ErrorCode, 42999); // 42P01 undefined table
    EXPECT_EQ(e.Errors(0).Message.rfind("[42P01] ", 0), 0u) << e.Errors(0).Message;
    EXPECT_NE(e.Errors(0).Message.find("no_such_table"), std::string::npos);
    // to_regclass gives null for a table that does not exist, so "t" proves that the first
    // statement's create was undone as well.
    EXPECT_EQ(Psql("select to_regclass('" + table + "') is null"), "t");
}

TEST_F(PostgresQuery, UpdateTouchingNoRowSucceeds) {
    Run("create table " + table + " (x int)");
    // ODBC can answer an update or delete that touches no row with SQL_NO_DATA, which must not be
    // taken for a failure.
    EXPECT_NO_THROW(Run("update " + table + " set x = 1 where x = 99"));
    EXPECT_NO_THROW(Run("delete from " + table));
}

TEST_F(PostgresQuery, NoticeIsSuccess) { EXPECT_NO_THROW(Run("DO $$ BEGIN RAISE NOTICE 'x'; END $$")); }

TEST_F(PostgresQuery, ErrorAfterAFirstResultSetIsReported) {
    Run("create table " + table + " (x int)");
    // The failure is in the third statement, behind a result set and a row count, so it is seen
    // only if every result is walked through. The count of 0 below shows the insert was rolled
    // back with it.
    EDBEngineError e = RunFailing("select 1;\ninsert into " + table + " values (1);\nselect 1/0;");
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).ErrorCode, 22012) << e.Errors(0).Message; // division by zero
    EXPECT_EQ(Psql("select count(*) from " + table), "0");
}

TEST_F(PostgresQuery, ErrorWhileRowsAreSentIsReported) {
    // g = 1 and 2 give 5 and 10; g = 3 divides by zero, so the statement fails after it has begun
    // to produce rows.
    EDBEngineError e = RunFailing("select 10 / (3 - g) from generate_series(1, 5) g");
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).ErrorCode, 22012) << e.Errors(0).Message;
}

TEST_F(PostgresQuery, RaisedErrorKeepsItsStateAndText) {
    EDBEngineError e = RunFailing("DO $$ BEGIN RAISE NOTICE 'first notice'; "
                                  "RAISE EXCEPTION 'the failure' USING ERRCODE = '22023'; END $$");
    // The notice raised before the exception must not be counted as an error or take the first
    // place.
    ASSERT_EQ(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).ErrorCode, 22023);
    EXPECT_EQ(e.Errors(0).Message.rfind("[22023] ERROR: the failure", 0), 0u) << e.Errors(0).Message;
}

TEST_F(PostgresQuery, KilledBackendIsDroppedAndTheNextScriptReconnects) {
    // Within the trusted time the connection is reused without a check, so the insert itself runs
    // into the dead backend.
    session.SetTrustedFor(std::chrono::hours(1)); // the script meets the lost connection
    Run("create table " + table + " (x int)");
    ASSERT_TRUE(session.IsConnected(setup->PgDsn));
    // The application name picks out the session's backend; "1" confirms that exactly one was
    // ended.
    EXPECT_EQ(Psql("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                   "where application_name = '" +
                   setup->AppName + "'"),
              "1");
    EDBEngineError e = RunFailing("insert into " + table + " values (1)");
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).Message.rfind("[57P01] ", 0), 0u) << e.Errors(0).Message;
    EXPECT_FALSE(session.IsConnected(setup->PgDsn));
    // The failed script is not sent again by itself: only 2 is in the table, put there by this run
    // over a new connection.
    Run("insert into " + table + " values (2)");
    EXPECT_EQ(Psql("select string_agg(x::text, ',') from " + table), "2");
}

} // namespace

namespace {

// Checked before reuse, a connection whose backend was killed while idle is replaced
// before the script is sent: the script runs, once.
TEST_F(PostgresQuery, KilledWhileIdleIsReplacedBeforeTheNextScript) {
    // No trusted time at all: the connection is checked before every reuse.
    session.SetTrustedFor(std::chrono::seconds(0));
    Run("create table " + table + " (x int)");
    EXPECT_EQ(Psql("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                   "where application_name = '" +
                   setup->AppName + "'"),
              "1");
    Run("insert into " + table + " values (1)");
    Run("insert into " + table + " values (2)");
    // A script sent twice would show here as a repeated number, a lost one as a gap.
    EXPECT_EQ(Psql("select string_agg(x::text, ',' order by x) from " + table), "1,2");
    EXPECT_TRUE(session.IsConnected(setup->PgDsn));
}

} // namespace
