// Scripts a hostile or unlucky user chooses, run through "Run" on the real engines: each
// is chosen together with a good script after it, and the run must end in one of three
// ways — the script runs as written; it fails with a clear message, logged once, and the
// next script still runs; or it cannot be loaded, which ends the run through the
// application's handler (logged once with no script name). Nothing may hang, and
// nothing may be dropped without a word.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <stdexcept>

#include "db_test_setup.h"
#include "main_window_fixture.h"
#include "vcl/combo_box.h"
#include "vcl/open_dialog.h"

namespace {

enum class Engine { Sqlite, Postgres };
enum class Outcome {
    Runs,    // executed as written: no log, no box
    Fails,   // one log report naming the script, the warning, the next script ran
    EndsRun, // a load error: one report with no script name, the error box, nothing after ran
};
enum class Kind { Content, Fifo, Unreadable };

struct HostileCase {
    const char* Name;
    Engine Db;
    std::string FileName;
    std::string Script; // "@T" stands for the test table
    Outcome Result;
    std::string Values; // the table's values afterwards, ascending (the next script inserts 9)
    // Part of the report; "@P" stands for the script's path, "@N" for the offset of its
    // first NUL in the SQL text (the lines as loaded: CR LF read as LF).
    std::string Message;
    Kind Type = Kind::Content;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.Name; }

std::string Replace(const std::string& text, const std::string& what, const std::string& with) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size())
        out.append(text, from, at - from).append(with);
    return out.append(text, from);
}

void SqliteExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
}

// Bytes a binary file might hold: every value, NUL included, in a fixed order.
std::string BinaryGarbage() {
    std::mt19937 random(8);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// One transaction of many statements, each depending on the one before: a statement
// lost anywhere changes the final value.
std::string LargeScript(int updates) {
    std::string text = "begin;\ninsert into @T values (1);\n";
    for (int i = 0; i < updates; ++i) text += "update @T set v = v + 1 where v < 1000000;\n";
    return text + "commit;\n";
}

// Opens the FIFO for writing when the run is still blocked on it after a while, so that a
// hanging run ends (and the test fails) instead of hanging the suite.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path) : FPath(std::move(path)) {
        FDone = std::async(std::launch::async, [this, stop = FStop.get_future()] {
            if (stop.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return false;
            close(open(FPath.c_str(), O_WRONLY));
            return true;
        });
    }
    // True when the run had to be released.
    bool Finish() {
        FStop.set_value();
        return FDone.get();
    }

private:
    std::string FPath;
    std::promise<void> FStop;
    std::future<bool> FDone;
};

// Root reads any file whatever its mode: an unreadable file needs another user, so the
// run is made as "nobody" then (in a start directory that user may write the log into).
class UnprivilegedRun {
public:
    explicit UnprivilegedRun(const std::string& dir) : FRoot(geteuid() == 0) {
        if (!FRoot) return;
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        if (seteuid(65534) != 0) throw std::runtime_error("seteuid(nobody) failed");
    }
    ~UnprivilegedRun() {
        if (FRoot && seteuid(0) != 0) std::abort(); // the rest of the suite needs root back
    }
    UnprivilegedRun(const UnprivilegedRun&) = delete;
    UnprivilegedRun& operator=(const UnprivilegedRun&) = delete;

private:
    bool FRoot;
};

class HostileScript : public MainWindow, public testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        if (GetParam().Db == Engine::Postgres) {
            if (!DbTestSetup().HasPostgres) GTEST_SKIP() << "no PostgreSQL cluster (PGHOST unset)";
            Table = ProcessUniqueName("vextal_hostile");
            Psql("drop table if exists " + Table + "; create table " + Table + " (v integer)");
            Form->DatabaseCombo->SetText(DbTestSetup().PgDsn);
        } else {
            Table = "hostile";
            SqliteExec(DbTestSetup().SqlitePath,
                       "create table if not exists hostile (v integer); delete from hostile");
            Form->DatabaseCombo->SetText(DbTestSetup().SqliteDsn);
        }
    }
    void TearDown() override {
        if (GetParam().Db == Engine::Postgres && DbTestSetup().HasPostgres)
            Psql("drop table if exists " + Table);
    }

    std::string Values() const {
        if (GetParam().Db == Engine::Postgres)
            return Psql("select coalesce(string_agg(v::text, ',' order by v), '') from " + Table);
        return SqliteValue(
            DbTestSetup().SqlitePath,
            "select coalesce(group_concat(v, ','), '') from (select v from hostile order by v)");
    }

    std::string Table;
};

TEST_P(HostileScript, EndsAsExpected) {
    const HostileCase& c = GetParam();
    const std::string path = Path(c.FileName);
    const std::string script = Replace(c.Script, "@T", Table);
    if (c.Type == Kind::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
        WriteFile(path, script);
    }
    if (c.Type == Kind::Unreadable) {
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
    }
    WriteFile(Path("next.sql"), "insert into " + Table + " values (9)");
    // The dialog's list hides a FIFO, and a typed name the list does not show is dropped
    // when another typed name is selected in it: the FIFO is chosen alone.
    std::vector<std::string> names{c.FileName, "next.sql"};
    if (c.Type == Kind::Fifo) names.pop_back();
    ChooseFiles(names);
    std::vector<std::string> chosen;
    for (const std::string& name : names) chosen.push_back(Path(name));
    ASSERT_EQ(Form->OpenDialog1->Files(), chosen);

    std::optional<FifoWatchdog> watchdog;
    if (c.Type == Kind::Fifo) watchdog.emplace(path);
    {
        std::optional<UnprivilegedRun> unprivileged;
        if (c.Type == Kind::Unreadable) unprivileged.emplace(Dir);
        Run();
    }
    if (watchdog) {
        ASSERT_FALSE(watchdog->Finish()) << "the run blocked on the FIFO";
    }

    const std::string message = Replace(Replace(c.Message, "@P", path), "@N",
                                        std::to_string(Replace(script, "\r\n", "\n").find('\0')));
    const std::vector<std::string> log = LogLines(LogPath());
    switch (c.Result) {
    case Outcome::Runs:
        EXPECT_EQ(Values(), c.Values);
        EXPECT_TRUE(Recorder.Boxes.empty());
        EXPECT_TRUE(log.empty()) << log.front();
        break;
    case Outcome::Fails:
        EXPECT_EQ(Values(), c.Values);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(":" + path + ":"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(message), std::string::npos) << log[0];
        ASSERT_EQ(Recorder.Boxes.size(), 1u);
        EXPECT_EQ(Recorder.Boxes[0].Caption, "Warning");
        break;
    case Outcome::EndsRun:
        EXPECT_EQ(Values(), c.Values);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].ends_with("::" + message)) << log[0];
        ASSERT_EQ(Recorder.Boxes.size(), 1u);
        EXPECT_EQ(Recorder.Boxes[0].Text, message);
        EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::Error);
        break;
    }
}

const std::string kNul = std::string(1, '\0');
const std::string kNotUtf8 = "insert into @T values (length(cast('\xFF\xFE\xC3' as blob))); -- caf\xE9\n";

std::string CaseName(const testing::TestParamInfo<HostileCase>& info) {
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostileScript,
    testing::Values(
        HostileCase{"NulBetweenStatements", Engine::Sqlite, "nul.sql",
                    "insert into @T values (101);" + kNul + "insert into @T values (102);", Outcome::Fails,
                    "9", "The SQL text contains a NUL byte at offset @N (line 1)"},
        HostileCase{"NulOnALaterLine", Engine::Sqlite, "nul2.sql",
                    "insert into @T values (101);\r\n-- x" + kNul + "\ninsert into @T values (102);",
                    Outcome::Fails, "9", "The SQL text contains a NUL byte at offset @N (line 2)"},
        HostileCase{"BinaryGarbage", Engine::Sqlite, "garbage.sql", BinaryGarbage(), Outcome::Fails, "9",
                    "The SQL text contains a NUL byte at offset @N"},
        HostileCase{"NotUtf8OnSqlite", Engine::Sqlite, "latin1.sql", kNotUtf8, Outcome::Fails, "9",
                    "The SQL text is not valid UTF-8: byte 0xFF at offset 41 (line 1)"},
        HostileCase{"Utf16UnpairedSurrogate", Engine::Sqlite, "utf16.sql",
                    std::string("\xFF\xFEs\0e\0l\0\n\0\x34\xD8x\0", 14), Outcome::Fails, "9",
                    "The file is not valid UTF-16: an unpaired surrogate 0xD834 at offset 10 (line 2)"},
        HostileCase{"Utf16OddLength", Engine::Sqlite, "odd.sql", std::string("\xFE\xFF\0s\0e\0l\0", 9),
                    Outcome::Fails, "9",
                    "The file is not valid UTF-16: its length is odd, a lone byte at offset 8 (line 1)"},
        HostileCase{"Empty", Engine::Sqlite, "empty.sql", "", Outcome::Fails, "9",
                    "No SQL statement available"},
        HostileCase{"Large", Engine::Sqlite, "large.sql", LargeScript(100000), Outcome::Runs, "9,100001", ""},
        HostileCase{"Fifo", Engine::Sqlite, "fifo.sql", "", Outcome::EndsRun, "",
                    "Cannot open file \"@P\". Not a regular file", Kind::Fifo},
        HostileCase{"Unreadable", Engine::Sqlite, "secret.sql", "insert into @T values (1)", Outcome::EndsRun,
                    "", "Cannot open file \"@P\". Permission denied", Kind::Unreadable},
        HostileCase{"NameWithSpaces", Engine::Sqlite, "my  script .sql", "insert into @T values (1)",
                    Outcome::Runs, "1,9", ""},
        HostileCase{"NameWithSingleQuotes", Engine::Sqlite, "it's 'quoted'.sql", "insert into @T values (1)",
                    Outcome::Runs, "1,9", ""},
        HostileCase{"NameNotAscii", Engine::Sqlite, "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.sql",
                    "insert into @T values (1)", Outcome::Runs, "1,9", ""},
        HostileCase{"NameWithLeadingDash", Engine::Sqlite, "-rf.sql", "insert into @T values (1)",
                    Outcome::Runs, "1,9", ""},
        HostileCase{"PgNulBetweenStatements", Engine::Postgres, "nul.sql",
                    "insert into @T values (101);" + kNul + "insert into @T values (102);", Outcome::Fails,
                    "9", "The SQL text contains a NUL byte at offset @N (line 1)"},
        HostileCase{"PgNotUtf8", Engine::Postgres, "latin1.sql", kNotUtf8, Outcome::Fails, "9",
                    "invalid byte sequence for encoding \"UTF8\""}),
    CaseName);

} // namespace
