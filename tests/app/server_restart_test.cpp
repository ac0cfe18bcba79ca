// A database server (PostgreSQL, MariaDB) that goes away during a run of many scripts and
// comes back: every script that could not run is logged once, in order, nothing runs
// twice, and the next run connects again. The server is a private one of each test's
// own, since the shared one serves other tests at the same time.
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "db_test_setup.h"
#include "main_window_fixture.h"
#include "private_cluster.h"
#include "private_mariadb.h"
#include "vcl/combo_box.h"

namespace {

enum class Engine { Postgres, MariaDb };

// The engine's texts: a script that sleeps, the query that sees it running, the values.
struct TRestartEngine {
    Engine Id;
    const char* Name;
    const char* Sleeper;
    const char* SleeperRunning;
    const char* Values;
};

const TRestartEngine kEngines[] = {
    {Engine::Postgres, "Postgres", "select pg_sleep(30)",
     "select count(*) from pg_stat_activity where state = 'active' and query like 'select pg_sleep(%'",
     "select coalesce(string_agg(v::text, ',' order by v), '') from t"},
    {Engine::MariaDb, "MariaDb", "select sleep(30)",
     "select count(*) from information_schema.processlist where info like 'select sleep(%'",
     "select coalesce(group_concat(v order by v), '') from t"},
};

// The engine's name where a test's parameter is shown (the test lists, ctest).
void PrintTo(const TRestartEngine& engine, std::ostream* os) { *os << engine.Name; }

class ServerRestart : public MainWindow, public ::testing::WithParamInterface<TRestartEngine> {
protected:
    void SetUp() override {
        if (GetParam().Id == Engine::Postgres) {
            if (!TPrivateCluster::Available())
                GTEST_SKIP() << "the PostgreSQL server programs (pg_virtualenv, pg_ctlcluster, "
                                "/usr/lib/postgresql/*/bin/pg_ctl) are not installed";
            Cluster = std::make_unique<TPrivateCluster>();
        } else {
            if (!TPrivateMariaDb::Available())
                GTEST_SKIP() << "the MariaDB server programs (mariadbd, mariadb-install-db, mariadb) "
                                "are not installed";
            Cluster = std::make_unique<TPrivateMariaDb>();
        }
        Cluster->Sql("create table t (v integer)");
        Form->DatabaseCombo->SetText(Cluster->ConnectionString());
    }

    // Writes <prefix>0.sql .. and returns their names; script i inserts first + i, or is
    // text when given for i.
    std::vector<std::string> Scripts(const std::string& prefix, int count, int first,
                                     const std::map<int, std::string>& special = {}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.sql", prefix.c_str(), i);
            names.push_back(name);
            auto it = special.find(i);
            WriteFile(Path(name), it != special.end()
                                      ? it->second
                                      : "insert into t values (" + std::to_string(first + i) + ")");
        }
        return names;
    }

    std::string Values() const { return Cluster->Sql(GetParam().Values); }

    static std::string Range(int from, int to) {
        std::string text;
        for (int v = from; v < to; ++v) text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }

    // The script of each report in the log, in the order written (a report's first
    // entry is numbered 0).
    std::vector<std::string> Reports(const std::vector<std::string>& names) const {
        std::vector<std::string> reported;
        for (const std::string& line : LogLines(LogPath()))
            for (const std::string& name : names)
                if (line.find(":" + Path(name) + ":0\\EC:") != std::string::npos) reported.push_back(name);
        return reported;
    }

    std::unique_ptr<TPrivateServer> Cluster;
};

TEST_P(ServerRestart, StoppedDuringARunEachRemainingScriptIsLoggedOnceAndLaterRunsConnect) {
    constexpr int kSleeper = 10;
    const std::vector<std::string> first = Scripts("a", 30, 0, {{kSleeper, GetParam().Sleeper}});
    // The server goes down while the sleeper runs: the watcher sees it on the server.
    std::string watcherError = "the sleeper was never seen running";
    std::thread watcher([this, &watcherError] {
        try {
            for (int i = 0; i < 600; ++i) {
                if (Cluster->Sql(GetParam().SleeperRunning) == "1") {
                    Cluster->Stop();
                    watcherError.clear();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } catch (const std::exception& e) {
            watcherError = e.what();
        }
    });
    ChooseFiles(first);
    Run();
    watcher.join();
    ASSERT_EQ(watcherError, "");

    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Warning");
    const std::vector<std::string> failed(first.begin() + kSleeper, first.end());
    EXPECT_EQ(Reports(first), failed);

    Cluster->Start();
    EXPECT_EQ(Values(), Range(0, kSleeper));
    const size_t logLines = LogLines(LogPath()).size();
    ChooseFiles(Scripts("b", 10, 100));
    Run();
    EXPECT_EQ(Values(), Range(0, kSleeper) + "," + Range(100, 110));
    EXPECT_EQ(LogLines(LogPath()).size(), logLines) << ReadFile(LogPath());
    EXPECT_EQ(Recorder.Boxes.size(), 1u);

    // The connection kept from that run dies with the server while no script runs: the
    // next run must not fail its first script on it.
    Cluster->Stop();
    Cluster->Start();
    // Longer than a connection is trusted without a check after its last use (500 ms).
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ChooseFiles(Scripts("c", 3, 200));
    Run();
    EXPECT_EQ(Values(), Range(0, kSleeper) + "," + Range(100, 110) + ",200,201,202");
    EXPECT_EQ(LogLines(LogPath()).size(), logLines) << ReadFile(LogPath());
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerRestart, ::testing::ValuesIn(kEngines),
                         [](const ::testing::TestParamInfo<TRestartEngine>& info) {
                             return info.param.Name;
                         });

} // namespace
