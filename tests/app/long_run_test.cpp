// A run that takes long, on real engines: the window keeps handling events while a script
// runs, shows the progress, and Esc, the "Cancel" button or a close stop the running
// request at the engine; the log then says exactly what ran and what did not, and the
// later scripts leave nothing in the database.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

#include "db_test_setup.h"
#include "main_window_fixture.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"
#include "vcl/label.h"

namespace {

enum class Engine { Sqlite, Postgres, MariaDb };

// What a test needs of an engine: a script that runs for minutes unless cancelled (and
// inserts a row when it ends) and how the engine says it cancelled it.
struct TLongRunEngine {
    Engine Id;
    const char* Name;
    const char* Sleeper; // "%T" stands for the table
    // How the engine's entry says it was cancelled: its codes, then its words.
    const char* CancelCodes;
    const char* CancelMessage;
};

const TLongRunEngine kEngines[] = {
    // Counting to four billion takes SQLite minutes.
    {Engine::Sqlite, "Sqlite",
     "insert into %T select count(*) + 100 from (with recursive c(x) as (select 1 union all "
     "select x + 1 from c where x < 4000000000) select x from c)",
     "\\EC:9\\NE:9\\MSG:", "interrupted"},
    {Engine::Postgres, "Postgres", "insert into %T select 100 from pg_sleep(120)",
     "\\EC:57014\\NE:", "[57014] ERROR: canceling statement due to user request"},
    {Engine::MariaDb, "MariaDb", "insert into %T select 100 from (select sleep(120)) s",
     "\\NE:1317\\MSG:", "Query execution was interrupted"},
};

void PrintTo(const TLongRunEngine& engine, std::ostream* os) { *os << engine.Name; }

// Runs sql on the SQLite database at path, creating the file when missing.
void SqliteExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(path.c_str(), &db);
    const int ran = opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) : opened;
    sqlite3_close(db);
    if (ran != SQLITE_OK) throw std::runtime_error("cannot run " + sql + " on " + path);
}

std::string Replace(std::string text, const std::string& table) {
    for (size_t at; (at = text.find("%T")) != std::string::npos;) text.replace(at, 2, table);
    return text;
}

class LongRun : public MainWindow, public ::testing::WithParamInterface<TLongRunEngine> {
protected:
    void SetUp() override {
        const TDbTestSetup& setup = DbTestSetup();
        static int tables = 0;
        Table = ProcessUniqueName("long_run") + "_" + std::to_string(++tables);
        switch (GetParam().Id) {
        case Engine::Sqlite:
            SqliteExec(setup.SqlitePath, "create table " + Table + " (v integer)");
            Form->DatabaseCombo->SetText(setup.SqliteDsn);
            break;
        case Engine::Postgres:
            if (!setup.HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
            Psql("create table " + Table + " (v integer)");
            Form->DatabaseCombo->SetText(setup.PgDsn);
            break;
        case Engine::MariaDb:
            if (!setup.HasMariaDb) GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on";
            MariaSql("create table " + Table + " (v integer)");
            Form->DatabaseCombo->SetText(setup.MariaConnection);
            break;
        }
        WriteFile(Path("a.sql"), "insert into " + Table + " values (1)");
        WriteFile(Path("b.sql"), Replace(GetParam().Sleeper, Table));
        WriteFile(Path("c.sql"), "insert into " + Table + " values (3)");
        ChooseFiles({"a.sql", "b.sql", "c.sql"});
    }

    void TearDown() override {
        if (Table.empty() || IsSkipped()) return;
        if (GetParam().Id == Engine::Postgres) Psql("drop table " + Table);
        if (GetParam().Id == Engine::MariaDb) MariaSql("drop table " + Table);
    }

    std::string Values() const {
        switch (GetParam().Id) {
        case Engine::Sqlite:
            return SqliteValue(DbTestSetup().SqlitePath,
                               "select coalesce(group_concat(v, ','), '') from (select v from " + Table +
                                   " order by v)");
        case Engine::Postgres:
            return Psql("select coalesce(string_agg(v::text, ',' order by v), '') from " + Table);
        case Engine::MariaDb:
            return MariaSql("select coalesce(group_concat(v order by v), '') from " + Table);
        }
        return {};
    }

    // Presses "Run" and, while the run goes on, calls act once the second script has been
    // under way for a moment; records what the progress showed then.
    void RunAndDuringTheSleeper(const std::function<void()>& act) {
        QTimer watcher;
        int ticks = 0, seenRunning = 0;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            ++ticks;
            if (!Form->Running()) return;
            const std::string progress = Form->ProgressLabel->Caption();
            if (progress.find("Script 2 of 3") == std::string::npos) return;
            // Half a second into the script: it has reached the engine.
            ++seenRunning;
            // A minute after the act the run still goes on: the act did not cancel it. Ends
            // the run the other way so the test reports that instead of hanging.
            if (seenRunning == 25 + 3000) {
                ADD_FAILURE() << "the run went on a minute after the cancel";
                Form->CancelRun();
            }
            if (seenRunning == 25) {
                ProgressSeen = progress;
                ProgressVisible = Form->ProgressLabel->Widget()->isVisible();
                ButtonDuringRun = Form->StartBtn->Caption();
                act();
            }
        });
        watcher.start();
        Run();
        watcher.stop();
        // The timer kept firing while the script ran: the window handled its events.
        EXPECT_GE(seenRunning, 25) << "the window handled no events during the script";
    }

    QWidget* Window() const { return Form->StartBtn->Widget()->window(); }

    // The window after the run is the window before it.
    void ExpectIdleWindow() {
        EXPECT_FALSE(Form->Running());
        EXPECT_EQ(Form->StartBtn->Caption(), "Run");
        EXPECT_TRUE(Form->SpeedBtn1->Enabled());
        EXPECT_TRUE(Form->SpeedBtn2->Enabled());
        EXPECT_TRUE(Form->DatabaseCombo->Enabled());
        EXPECT_FALSE(Form->ProgressLabel->Widget()->isVisible());
    }

    // The log's records: b.sql cancelled with the engine's own error, c.sql not run.
    void ExpectCancelRecords() {
        const std::vector<std::string> lines = LogLines(LogPath());
        ASSERT_EQ(lines.size(), 2u) << ReadFile(LogPath());
        EXPECT_NE(lines[0].find(":" + Path("b.sql") + ":0"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(GetParam().CancelCodes), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(GetParam().CancelMessage), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find(":" + Path("c.sql") + ":Not run: the run was cancelled"), std::string::npos)
            << lines[1];
    }

    std::string Table;
    std::string ProgressSeen;
    bool ProgressVisible = false;
    std::string ButtonDuringRun;
};

TEST_P(LongRun, EscapeCancelsTheRunningScriptAtTheEngineAndStartsNoLaterOne) {
    Form->Show(); // as on a desktop, the key goes to the active window
    // The user typed the database name last: the focus is in its box, locked during the run.
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    Form->DatabaseCombo->SetFocus();
    ASSERT_TRUE(Form->DatabaseCombo->Focused());
    RunAndDuringTheSleeper([this] {
        Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
        QTest::keyClick(Window(), Qt::Key_Escape);
    });

    // "Script 2 of 3 · m:ss", the script's name below.
    EXPECT_EQ(ProgressSeen.rfind("Script 2 of 3 \xC2\xB7 0:0", 0), 0u) << ProgressSeen;
    EXPECT_TRUE(ProgressSeen.ends_with("\nb.sql")) << ProgressSeen;
    EXPECT_TRUE(ProgressVisible);
    EXPECT_EQ(ButtonDuringRun, "Cancel");
    EXPECT_EQ(Values(), "1");
    ExpectCancelRecords();
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Warning");
    ExpectIdleWindow();
    EXPECT_TRUE(Form->DatabaseCombo->Focused()) << "the focus did not come back to the database box";

    // The connection survives the cancel: the next run works on it.
    WriteFile(Path("d.sql"), "insert into " + Table + " values (4)");
    ChooseFiles({"d.sql"});
    Run();
    EXPECT_EQ(Values(), "1,4");
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
}

TEST_P(LongRun, ClicksOnTheButtonDuringARunCancelItAndNeverStartAnother) {
    RunAndDuringTheSleeper([this] {
        auto* button = qobject_cast<QAbstractButton*>(Form->StartBtn->Widget());
        // The user clicks again and again: the first cancels, the others change nothing.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(Values(), "1");
    ExpectCancelRecords();
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
    ExpectIdleWindow();
}

TEST_P(LongRun, ClosingTheWindowDuringARunCancelsItLogsItAndThenCloses) {
    RunAndDuringTheSleeper([this] { Window()->close(); });
    EXPECT_EQ(Values(), "1");
    ExpectCancelRecords();
    EXPECT_TRUE(Recorder.Boxes.empty()) << "a close is not held up by the warning";
    EXPECT_FALSE(Form->Visible());
}

INSTANTIATE_TEST_SUITE_P(Engines, LongRun, ::testing::ValuesIn(kEngines),
                         [](const ::testing::TestParamInfo<TLongRunEngine>& info) {
                             return info.param.Name;
                         });

} // namespace

namespace {

// A TCP relay to the test's PostgreSQL server that serves one connection at a time and
// closes any other at once: PostgreSQL's cancel request, which comes on a connection of
// its own, never reaches the server, as with a server behind a firewall that drops it.
class TOneConnectionRelay {
public:
    TOneConnectionRelay(std::string host, int port) : FHost(std::move(host)), FPort(port) {
        FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(FListener, 8) != 0 ||
            getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the relay cannot listen");
        ListenPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~TOneConnectionRelay() {
        FStop = true;
        FThread.join();
        close(FListener);
    }
    int ListenPort = 0;

private:
    int ConnectToServer() const {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string host = FHost.empty() || FHost[0] == '/' ? "127.0.0.1" : FHost;
        if (getaddrinfo(host.c_str(), std::to_string(FPort).c_str(), &hints, &found) != 0) return -1;
        const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0);
        const bool ok = fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) == 0;
        freeaddrinfo(found);
        if (!ok && fd >= 0) close(fd);
        return ok ? fd : -1;
    }

    // Polls in short steps so that the destructor's stop is seen; bounded by the test.
    void Serve() {
        int client = -1, server = -1;
        char buffer[65536];
        while (!FStop) {
            pollfd fds[3] = {{FListener, POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(fds, 3, 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int accepted = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
                if (accepted >= 0 && client < 0 && (server = ConnectToServer()) >= 0)
                    client = accepted;
                else if (accepted >= 0)
                    close(accepted); // a second connection: the cancel request
            }
            const auto pass = [&](int from, int to) {
                const ssize_t n = read(from, buffer, sizeof buffer);
                return n > 0 && write(to, buffer, static_cast<size_t>(n)) == n;
            };
            const bool clientEnded =
                client >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(client, server);
            const bool serverEnded =
                server >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(server, client);
            if (clientEnded || serverEnded) {
                close(client);
                close(server);
                client = server = -1;
            }
        }
        if (client >= 0) close(client);
        if (server >= 0) close(server);
    }

    std::string FHost;
    int FPort;
    int FListener = -1;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A server that never takes the cancel: a few seconds later the run cuts the script's
// connection, logs the script as cancelled, starts no later script, and the next run
// connects anew.
TEST_F(MainWindow, ACancelTheServerIgnoresCutsTheConnectionAfterAFewSeconds) {
    if (!DbTestSetup().HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
    const std::string marker = ProcessUniqueName("ignored_cancel");
    TOneConnectionRelay relay(Env("PGHOST"), std::stoi(Env("PGPORT")));
    Form->DatabaseCombo->SetText(
        "Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=" + std::to_string(relay.ListenPort) +
        ";Database=" + Env("PGDATABASE") + ";UID=" + Env("PGUSER") + ";PWD=" + Env("PGPASSWORD"));
    WriteFile(Path("a.sql"), "select 1");
    WriteFile(Path("b.sql"), "select pg_sleep(60) -- " + marker);
    WriteFile(Path("c.sql"), "select 3");
    ChooseFiles({"a.sql", "b.sql", "c.sql"});
    QTimer watcher;
    int seen = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (Form->Running() && Form->ProgressLabel->Caption().find("Script 2 of 3") != std::string::npos &&
            ++seen == 25)
            Form->CancelRun();
    });
    watcher.start(20);
    Run();
    watcher.stop();
    // The server side of the cut connection sleeps on; it is ended here.
    Psql("select count(pg_terminate_backend(pid)) from pg_stat_activity where query like '%" + marker +
         "%' and pid <> pg_backend_pid()");

    const std::vector<std::string> lines = LogLines(LogPath());
    ASSERT_EQ(lines.size(), 2u) << ReadFile(LogPath());
    EXPECT_NE(lines[0].find(":" + Path("b.sql") +
                            ":Cancelled: the server did not stop the script when asked, "
                            "so its connection was dropped"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(":" + Path("c.sql") + ":Not run: the run was cancelled"), std::string::npos)
        << lines[1];

    ChooseFiles({"c.sql"});
    Run();
    EXPECT_EQ(LogLines(LogPath()).size(), 2u) << ReadFile(LogPath());
}

} // namespace
