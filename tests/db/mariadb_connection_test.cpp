// MariaDB through its client library: which connections take that way, and what a
// request on one does when it is cancelled, cut or very long. On the test script's
// throwaway server (MARIADB_PORT set).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "base/scope_exit.h"
#include "db/db_errors.h"
#include "db/mariadb_api.h"
#include "db/mariadb_connection.h"
#include "db/mariadb_login.h"
#include "db/query.h"
#include "db/session.h"
#include "db_test_setup.h"
#include "private_mariadb.h"
#include "query_runner.h"

namespace {

using namespace std::chrono_literals;

// The test script's setting name ("" when unset: the tests skip before that matters).
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class MariaDbClient : public ::testing::Test {
protected:
    void SetUp() override {
        setup = &DbTestSetup();
        if (!setup->HasMariaDb)
            GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on "
                            "(run the tests under scripts/mariadb-virtualenv)";
        static int tables = 0;
        table = ProcessUniqueName("vx_client") + "_" + std::to_string(++tables);
        MariaSql("create table " + table + " (x int)");
    }
    void TearDown() override {
        if (!table.empty()) MariaSql("drop table if exists " + table);
    }

    // The login of the test script's server as the session would read it.
    static TMariaDbLogin Login() {
        std::optional<TMariaDbLogin> login =
            MariaDbLoginOf({}, MariaConnectionString(Env("MARIADB_PORT"), DbTestSetup().MariaUser,
                                                     DbTestSetup().LoginPassword) +
                                   "Database=" + Env("MARIADB_DATABASE") + ";OPTION=67108864;");
        if (!login) throw std::runtime_error("the test's connection string is not understood");
        return std::move(*login);
    }
    std::string Values() const {
        return MariaSql("select coalesce(group_concat(x order by x), '') from " + table);
    }
    // Waits until the server runs a statement that starts with text; false after 10 s.
    static bool ServerRuns(const std::string& text) {
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            if (MariaSql("select count(*) from information_schema.processlist where info like '" + text +
                         "%'") != "0")
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The error of the failing text on a fresh session for databaseName.
    static EDBEngineError FailureOn(TSession& session, const std::string& databaseName,
                                    const std::string& text) {
        TQuery* query = Create<TQuery>(nullptr);
        query->SetSession(&session);
        query->SetDatabaseName(databaseName);
        EDBEngineError e = RunTextFailing(*query, text);
        query->Free();
        return e;
    }

    const TDbTestSetup* setup = nullptr;
    std::string table;
};

// The client library's entries carry the server's text alone; the ODBC driver's start
// with its own name in brackets ("[ma-3.1.15]").
TEST_F(MariaDbClient, TheClientLibraryConnectsWhenItUnderstandsEveryAttribute) {
    const std::string port = Env("MARIADB_PORT");
    const std::string typed = MariaConnectionString(port, setup->MariaUser, setup->LoginPassword) +
                              "Database=" + Env("MARIADB_DATABASE") + ";";
    struct TCase {
        const char* What;
        std::string DatabaseName;
        TEngineLibraries Libraries;
        bool ThroughDriver;
    };
    TEngineLibraries noClient;
    noClient.MariaDb = "libvextal-no-such-client.so.3";
    const TCase cases[] = {
        {"data source with a typed login", setup->MariaConnection, {}, false},
        {"typed driver and server", typed, {}, false},
        {"an attribute only the driver knows", typed + "Conn_Timeout=30;", {}, true},
        {"no client library", setup->MariaConnection, noClient, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TSession session(c.Libraries);
        EDBEngineError e = FailureOn(session, c.DatabaseName, "select x from " + table + "_none");
        ASSERT_EQ(e.ErrorCount(), 1);
        EXPECT_EQ(e.Errors(0).NativeError, 1146);
        EXPECT_EQ(e.Errors(0).SqlState, "42S02");
        EXPECT_EQ(e.Errors(0).Message.rfind("[42S02] ", 0), 0u) << e.Errors(0).Message;
        EXPECT_NE(e.Errors(0).Message.find(table + "_none' doesn't exist"), std::string::npos)
            << e.Errors(0).Message;
        EXPECT_EQ(e.Errors(0).Message.find("[ma-") != std::string::npos, c.ThroughDriver)
            << e.Errors(0).Message;
    }
}

TEST_F(MariaDbClient, AWrongPasswordIsRefusedAsALogin) {
    TSession session;
    EDBEngineError e =
        FailureOn(session, MariaConnectionString(Env("MARIADB_PORT"), setup->MariaUser, "wrong"), "select 1");
    ASSERT_EQ(e.ErrorCount(), 1);
    EXPECT_EQ(e.Errors(0).NativeError, 1045);
    EXPECT_EQ(e.Errors(0).SqlState, "28000"); // what makes the session ask for the login again
    EXPECT_EQ(e.Errors(0).Message.find("wrong"), std::string::npos);
}

TEST_F(MariaDbClient, CancelEndsTheRunningStatementAndTheRestOfTheText) {
    TMariaDbApi api("libmariadb.so.3");
    TMariaDbConnection connection(api, Login());
    connection.Cancel(); // nothing runs: nothing happens, and the next request is whole
    EXPECT_FALSE(connection.Execute("insert into " + table + " values (0)"));

    auto request = std::async(std::launch::async, [&] {
        return connection.Execute("insert into " + table + " values (1);\ninsert into " + table +
                                  " select 2 from (select sleep(60)) s;\ninsert into " + table +
                                  " values (3);");
    });
    ASSERT_TRUE(ServerRuns("insert into " + table + " select 2"));
    connection.Cancel();
    ASSERT_EQ(request.wait_for(10s), std::future_status::ready);
    std::optional<EDBEngineError> failure = request.get();
    ASSERT_TRUE(failure) << "the cancelled text succeeded: " << Values();
    EXPECT_EQ(failure->Errors(0).NativeError, 1317) << failure->Errors(0).Message;
    EXPECT_EQ(Values(), "0,1");
    EXPECT_FALSE(connection.IsBroken());
    EXPECT_FALSE(connection.Execute("insert into " + table + " values (4)"));
    EXPECT_EQ(Values(), "0,1,4");
}

TEST_F(MariaDbClient, AbortCutsARequestAndTheConnectionCountsAsBroken) {
    TMariaDbApi api("libmariadb.so.3");
    TMariaDbConnection connection(api, Login());
    auto request = std::async(std::launch::async, [&] { return connection.Execute("select sleep(60)"); });
    ASSERT_TRUE(ServerRuns("select sleep(60)"));
    connection.Abort();
    ASSERT_EQ(request.wait_for(10s), std::future_status::ready);
    std::optional<EDBEngineError> failure = request.get();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(MariaDbConnectionLost(failure->Errors(0))) << failure->Errors(0).Message;
    EXPECT_TRUE(connection.IsBroken());
    EXPECT_FALSE(connection.StillAlive(0s));
    // The server notices the cut only when it writes: its side is ended here.
    MariaSql("kill user '" + setup->MariaUser + "'");
}

// One request of many statements, sent as it stands: all of them run, and an error in the
// last is the request's.
TEST_F(MariaDbClient, ATextOfManyStatementsRunsWholeAndFailsAtItsLast) {
    TMariaDbApi api("libmariadb.so.3");
    TMariaDbConnection connection(api, Login());
    std::string text = "begin;\n";
    for (int i = 1; i <= 20000; ++i)
        text += "insert into " + table + " values (" + std::to_string(i) + ");\n";
    text += "commit;\n";
    EXPECT_FALSE(connection.Execute(text));
    EXPECT_EQ(MariaSql("select concat(count(*), ',', sum(x)) from " + table), "20000,200010000");
    std::optional<EDBEngineError> failure = connection.Execute(text + "select x from " + table + "_none;");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Errors(0).NativeError, 1146);
    EXPECT_EQ(MariaSql("select count(*) from " + table), "40000");
}

// LOAD DATA LOCAL INFILE reads a file the script names; a file it does not name as the
// server asks for it is refused (here: a name with a quote, which the script escapes).
TEST_F(MariaDbClient, AScriptLoadsTheLocalFileItNamesAndNoOther) {
    MariaSql("set global local_infile = 1");
    const std::string dir = setup->Dir + "/" + table;
    std::filesystem::create_directories(dir);
    const ScopeExit removeDir([&] { std::filesystem::remove_all(dir); });
    std::ofstream(dir + "/rows.txt") << "7\n8\n";
    std::ofstream(dir + "/it's.txt") << "9\n";
    TMariaDbApi api("libmariadb.so.3");
    TMariaDbConnection connection(api, Login());
    std::optional<EDBEngineError> failure =
        connection.Execute("load data local infile '" + dir + "/rows.txt' into table " + table);
    EXPECT_FALSE(failure) << failure->Errors(0).Message;
    failure = connection.Execute("load data local infile '" + dir + "/it\\'s.txt' into table " + table);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->Errors(0).Message.find("the script does not name"), std::string::npos)
        << failure->Errors(0).Message;
    EXPECT_EQ(Values(), "7,8");
    EXPECT_FALSE(connection.Execute("insert into " + table + " values (10)"));
    EXPECT_EQ(Values(), "7,8,10");
}

// A text over the server's packet limit is refused (08S01, 1153) and the server closes the
// connection: it is dropped with that failure, so the next script runs on a new one (the
// table below holds the refusal itself, which this test sees only when the server's
// answer arrives before the library has finished writing).
TEST(MariaDbPacketLimit, ATextOverTheLimitFailsAndTheNextScriptConnectsAnew) {
    DbTestSetup();
    if (!TPrivateMariaDb::Available()) GTEST_SKIP() << "no MariaDB server programs to start a server with";
    TPrivateMariaDb server;
    server.Sql("set global max_allowed_packet = 1048576; create table t (x int)");
    TSession session;
    TQuery* query = Create<TQuery>(nullptr);
    query->SetSession(&session);
    query->SetDatabaseName(server.ConnectionString());
    std::string text;
    while (text.size() < 1200000) text += "insert into t values (1);\n";
    EDBEngineError e = RunTextFailing(*query, text);
    ASSERT_GE(e.ErrorCount(), 1);
    // The server's refusal, or, when the library was still writing as the server closed
    // the connection, the library's "server has gone away".
    EXPECT_TRUE(e.Errors(0).NativeError == 1153 || e.Errors(0).NativeError == 2006) << e.Errors(0).Message;
    EXPECT_FALSE(session.IsConnected(query->DatabaseName()));
    EXPECT_NO_THROW(RunText(*query, "insert into t values (2)"));
    EXPECT_EQ(server.Sql("select group_concat(x) from t"), "2");
    query->Free();
}

TEST(MariaDbConnectionLost, TellsALostConnectionFromAFailedStatement) {
    struct TCase {
        const char* What;
        TDBError Entry;
        bool Lost;
    };
    const TCase cases[] = {
        {"over the packet limit", {0, 1153, "", "08S01"}, true},
        {"server gone", {0, 2006, "", "HY000"}, true},
        {"lost during the request", {0, 2013, "", "HY000"}, true},
        {"connection killed", {0, 1927, "", "70100"}, true},
        {"shutdown in progress", {0, 1053, "", "08S01"}, true},
        {"interrupted statement", {0, 1317, "", "70100"}, false},
        {"syntax error", {0, 1064, "", "42000"}, false},
        {"no such table", {0, 1146, "", "42S02"}, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(MariaDbConnectionLost(c.Entry), c.Lost) << c.What;
}

} // namespace
