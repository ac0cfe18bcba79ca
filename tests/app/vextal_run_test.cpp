// vextal-run, the real executable, on real engines: exit status, the log's records and the
// JSON Lines of runs that succeed, fail, stop at an error, are cancelled by a signal, name
// a missing file or a database that does not exist; where each engine places an error;
// passwords from the environment, a file and the terminal, and nowhere else.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "db_test_setup.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Where the program under test has a terminal (a pty the test reads and answers).
enum class TTerminal {
    None,        // stdin /dev/null, no controlling terminal
    Controlling, // the controlling terminal (/dev/tty); stdout and stderr are pipes
    Whole,       // stdin, stdout and stderr too
};

// The program under test, started in a directory of the test's own with extra variables
// in its environment.
class TRunProcess {
public:
    TRunProcess(const std::vector<std::string>& args, const std::string& cwd,
                const std::vector<std::pair<std::string, std::string>>& env = {},
                TTerminal terminalKind = TTerminal::None) {
        const bool terminal = terminalKind != TTerminal::None;
        std::vector<std::string> argv{VEXTAL_RUN};
        argv.insert(argv.end(), args.begin(), args.end());
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        auto child = [&] {
            if (chdir(cwd.c_str()) != 0) _exit(97);
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            if (terminalKind != TTerminal::Whole) {
                dup2(out[1], 1);
                dup2(err[1], 2);
            }
            if (!terminal) {
                setsid(); // no controlling terminal: nothing to ask
                const int null = open("/dev/null", O_RDONLY);
                dup2(null, 0);
            }
            std::vector<char*> raw;
            raw.reserve(argv.size() + 1);
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(98);
        };
        if (terminal) {
            FPid = forkpty(&FTerminal, nullptr, nullptr, nullptr);
        } else {
            FPid = fork();
        }
        if (FPid < 0) throw std::runtime_error("fork");
        if (FPid == 0) child();
        close(out[1]);
        close(err[1]);
        FOut = out[0];
        FErr = err[0];
    }
    ~TRunProcess() {
        if (FPid > 0 && !FDone) {
            kill(FPid, SIGKILL);
            Wait();
        }
        if (FTerminal >= 0) close(FTerminal);
    }

    pid_t Pid() const { return FPid; }

    // Waits until the terminal shows text; false after timeout.
    bool TerminalShows(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (FTerminalText.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{FTerminal, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buffer[512];
                const ssize_t n = read(FTerminal, buffer, sizeof buffer);
                if (n <= 0) return false;
                FTerminalText.append(buffer, static_cast<size_t>(n));
            }
        }
        return true;
    }
    void Type(const std::string& text) {
        ASSERT_EQ(write(FTerminal, text.data(), text.size()), (ssize_t)text.size());
    }
    const std::string& TerminalText() const { return FTerminalText; }

    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait() {
        std::string* sinks[2] = {&Out, &Err};
        int fds[2] = {FOut, FErr};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (int open = 2; open > 0;) {
            if (std::chrono::steady_clock::now() > deadline && !FKilled) {
                ADD_FAILURE() << "vextal-run did not end within two minutes";
                kill(FPid, SIGKILL);
                FKilled = true;
            }
            pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
            poll(p, 2, 100);
            if (FTerminal >= 0) { // keep the terminal drained
                pollfd t{FTerminal, POLLIN, 0};
                char buffer[512];
                if (poll(&t, 1, 0) > 0) {
                    const ssize_t n = read(FTerminal, buffer, sizeof buffer);
                    if (n > 0) FTerminalText.append(buffer, static_cast<size_t>(n));
                }
            }
            for (int i = 0; i < 2; ++i) {
                if (fds[i] < 0 || !(p[i].revents & (POLLIN | POLLHUP))) continue;
                char buffer[4096];
                const ssize_t n = read(fds[i], buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<size_t>(n));
                } else {
                    close(fds[i]);
                    fds[i] = -1;
                    --open;
                }
            }
        }
        int status = 0;
        waitpid(FPid, &status, 0);
        FDone = true;
        // What the terminal still holds (it reads as an error once emptied).
        for (pollfd t{FTerminal, POLLIN, 0}; FTerminal >= 0 && poll(&t, 1, 100) > 0;) {
            char buffer[512];
            const ssize_t n = read(FTerminal, buffer, sizeof buffer);
            if (n <= 0) break;
            FTerminalText.append(buffer, static_cast<size_t>(n));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string Out, Err;

private:
    pid_t FPid = -1;
    int FOut = -1, FErr = -1, FTerminal = -1;
    bool FDone = false;
    bool FKilled = false;
    std::string FTerminalText;
};

// Runs sql on the SQLite database at path, creating the file when missing.
void SqliteExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(path.c_str(), &db);
    const int ran = opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) : opened;
    sqlite3_close(db);
    if (ran != SQLITE_OK) throw std::runtime_error("cannot run " + sql + " on " + path);
}

enum class Engine { Sqlite, Postgres, MariaDb };

struct TEngineCase {
    Engine Id;
    const char* Name;
    const char* Sleeper; // a script that runs for minutes; %T is the table
    bool HasSqlState;
    // Where the engine places the error of kBadSql: line and column in the file, 0 when
    // it does not tell.
    int BadLine, BadColumn;
};

// Fails on every engine's parser in its second statement, indented on the third line.
const char* const kBadSql = "select 1;\n\n  selec 2;\n";

const TEngineCase kEngines[] = {
    {Engine::Sqlite, "Sqlite",
     "insert into %T select count(*) + 100 from (with recursive c(x) as (select 1 union all "
     "select x + 1 from c where x < 4000000000) select x from c)",
     false, 3, 3},
    // psqlODBC passes no position of the server's on.
    {Engine::Postgres, "Postgres", "insert into %T select 100 from pg_sleep(120)", true, 0, 0},
    {Engine::MariaDb, "MariaDb", "insert into %T select 100 from (select sleep(120)) s", true, 3, 3},
};

void PrintTo(const TEngineCase& engine, std::ostream* os) { *os << engine.Name; }

std::string Replace(std::string text, const std::string& table) {
    for (size_t at; (at = text.find("%T")) != std::string::npos;) text.replace(at, 2, table);
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(json::parse(line)); // throws on bad JSON
    return objects;
}

// Every field of a script object, with its type.
void ExpectScriptShape(const json& o) {
    ASSERT_TRUE(o.is_object());
    EXPECT_EQ(o.at("type"), "script");
    EXPECT_TRUE(o.at("path").is_string());
    EXPECT_TRUE(o.at("status").is_string());
    // "2026-12-18T06:00:00.123Z"
    const std::string start = o.at("start");
    EXPECT_EQ(start.size(), 24u) << start;
    EXPECT_EQ(start.back(), 'Z');
    EXPECT_TRUE(o.at("duration_ms").is_number_integer());
    EXPECT_GE(o.at("duration_ms").get<long long>(), 0);
    ASSERT_TRUE(o.at("errors").is_array());
    for (const json& e : o.at("errors")) {
        EXPECT_TRUE(e.at("sqlstate").is_null() || e.at("sqlstate").is_string());
        EXPECT_TRUE(e.at("native").is_number_integer());
        EXPECT_TRUE(e.at("code").is_number_integer());
        EXPECT_TRUE(e.at("message").is_string());
        EXPECT_TRUE(e.at("spot").is_null() || e.at("spot") == "statement" || e.at("spot") == "error");
        EXPECT_EQ(e.at("line").is_null(), e.at("spot").is_null());
        EXPECT_EQ(e.at("column").is_null(), e.at("spot").is_null());
    }
    EXPECT_EQ(o.at("errors").empty(), o.at("status") == "ok");
}

class VextalRun : public ::testing::TestWithParam<TEngineCase> {
protected:
    void SetUp() override {
        const TDbTestSetup& setup = DbTestSetup();
        static int tables = 0;
        Table = ProcessUniqueName("cli_run") + "_" + std::to_string(++tables);
        switch (GetParam().Id) {
        case Engine::Sqlite: Database = setup.SqliteDsn; break;
        case Engine::Postgres:
            if (!setup.HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
            Database = setup.PgDsn;
            break;
        case Engine::MariaDb:
            if (!setup.HasMariaDb) GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on";
            // A data source that names its user: the password comes from the environment.
            Database = setup.MariaLoginDsn;
            Env.emplace_back("VEXTAL_PASSWORD", setup.LoginPassword);
            break;
        }
        Dir = setup.Dir + "/" + Table;
        fs::create_directories(Dir);
        Exec("create table " + Table + " (v integer)");
    }
    void TearDown() override {
        if (Table.empty() || IsSkipped()) return;
        Exec("drop table " + Table);
        fs::remove_all(Dir);
    }

    void Exec(const std::string& sql) {
        switch (GetParam().Id) {
        case Engine::Sqlite: SqliteExec(DbTestSetup().SqlitePath, sql); break;
        case Engine::Postgres: Psql(sql); break;
        case Engine::MariaDb: MariaSql(sql); break;
        }
    }
    std::string Values() {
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

    std::string Script(const std::string& name, const std::string& text) {
        WriteFile(Dir + "/" + name, Replace(text, Table));
        return name;
    }
    std::vector<std::string> Args(std::vector<std::string> extra, const std::vector<std::string>& files) {
        std::vector<std::string> args{"-d", Database};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), files.begin(), files.end());
        return args;
    }
    std::string Log() { return ReadFile(Dir + "/vextalerrors.log"); }

    std::string Table, Database, Dir;
    std::vector<std::pair<std::string, std::string>> Env;
};

// What a run of three scripts gives, by option: exit status, statuses, values inserted.
struct TRunCase {
    const char* Name;
    bool SecondFails;
    bool StopOnError;
    int Exit;
    const char* Statuses; // of the three scripts
    const char* Values;
};

TEST_P(VextalRun, RunsOfThreeScripts) {
    const TRunCase cases[] = {
        {"all succeed", false, false, 0, "ok,ok,ok", "1,2,3"},
        {"one fails", true, false, 1, "ok,failed,ok", "1,3"},
        {"stop on error", true, true, 1, "ok,failed,not-run", "1"},
    };
    for (const TRunCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from " + Table);
        fs::remove(Dir + "/vextalerrors.log");
        const auto a = Script("a.sql", "insert into %T values (1)");
        const auto b = Script("b.sql", c.SecondFails ? kBadSql : "insert into %T values (2)");
        const auto cc = Script("c.sql", "insert into %T values (3)");
        std::vector<std::string> options{"--json"};
        if (c.StopOnError) options.push_back("--stop-on-error");
        TRunProcess run(Args(options, {a, b, cc}), Dir, Env);
        EXPECT_EQ(run.Wait(), c.Exit) << run.Err;
        EXPECT_EQ(Values(), c.Values);

        const std::vector<json> lines = JsonLines(run.Out);
        ASSERT_EQ(lines.size(), 4u) << run.Out;
        std::string statuses;
        for (int i = 0; i < 3; ++i) {
            ExpectScriptShape(lines[i]);
            EXPECT_EQ(lines[i].at("path"), std::vector<std::string>({a, b, cc})[i]);
            statuses += (i ? "," : "") + lines[i].at("status").get<std::string>();
        }
        EXPECT_EQ(statuses, c.Statuses);
        const json& summary = lines[3];
        EXPECT_EQ(summary.at("type"), "summary");
        EXPECT_EQ(summary.at("scripts"), 3);
        EXPECT_EQ(summary.at("exit_status"), c.Exit);
        EXPECT_EQ(summary.at("log"), "vextalerrors.log");
        EXPECT_EQ(summary.at("ok").get<int>() + summary.at("failed").get<int>() +
                      summary.at("not_run").get<int>() + summary.at("cancelled").get<int>(),
                  3);

        const std::string log = Log();
        if (!c.SecondFails) {
            EXPECT_FALSE(fs::exists(Dir + "/vextalerrors.log")) << log;
            continue;
        }
        // The failure's engine entries: in the log as the window writes them, and in the JSON.
        const json& failed = lines[1];
        ASSERT_FALSE(failed.at("errors").empty());
        const json& first = failed.at("errors")[0];
        EXPECT_EQ(first.at("sqlstate").is_string(), GetParam().HasSqlState);
        if (GetParam().BadLine) {
            EXPECT_EQ(first.at("spot"), "error");
            EXPECT_EQ(first.at("line"), GetParam().BadLine);
            EXPECT_EQ(first.at("column"), GetParam().BadColumn);
        } else {
            EXPECT_TRUE(first.at("line").is_null()) << first;
        }
        const std::string record = ":b.sql:0\\EC:" + std::to_string(first.at("code").get<int>()) +
                                   "\\NE:" + std::to_string(first.at("native").get<int>()) + "\\MSG:";
        EXPECT_NE(log.find(record), std::string::npos) << log;
        EXPECT_NE(log.find(first.at("message").get<std::string>().substr(0, 20)), std::string::npos) << log;
        EXPECT_EQ(log.find("a.sql"), std::string::npos) << log;
        if (c.StopOnError)
            EXPECT_NE(log.find(":c.sql:Not run: an earlier script failed\r\n"), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("c.sql"), std::string::npos) << log;
    }
}

// SIGINT during the second script: it is cancelled at the engine, the third never starts,
// the log says both, and the exit status is the shell's for SIGINT.
TEST_P(VextalRun, SigintCancelsTheRunningScript) {
    const auto a = Script("a.sql", "insert into %T values (1)");
    const auto b = Script("b.sql", GetParam().Sleeper);
    const auto c = Script("c.sql", "insert into %T values (3)");
    TRunProcess run(Args({"--json"}, {a, b, c}), Dir, Env);
    // Once the first script's row is there the sleeper is under way; a moment later it has
    // reached the engine.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Values() != "1" && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Values(), "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const auto sent = std::chrono::steady_clock::now();
    kill(run.Pid(), SIGINT);
    EXPECT_EQ(run.Wait(), 130) << run.Err;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(10));
    EXPECT_EQ(Values(), "1");
    const std::vector<json> lines = JsonLines(run.Out);
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    EXPECT_EQ(lines[0].at("status"), "ok");
    EXPECT_EQ(lines[1].at("status"), "cancelled");
    EXPECT_EQ(lines[2].at("status"), "not-run");
    EXPECT_EQ(lines[3].at("cancelled"), 1);
    EXPECT_EQ(lines[3].at("not_run"), 1);
    EXPECT_EQ(lines[3].at("exit_status"), 130);
    const std::string log = Log();
    EXPECT_NE(log.find(":b.sql:0\\EC:"), std::string::npos) << log;
    EXPECT_NE(log.find(":c.sql:Not run: the run was cancelled\r\n"), std::string::npos) << log;
}

// A directory of a test's own under the tests' temporary directory, removed afterwards.
class RunDir : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = DbTestSetup().Dir + "/" + ProcessUniqueName("cli") + "_" + std::to_string(++Count);
        fs::create_directories(Dir);
        Db = Dir + "/run.db";
        WriteFile(Db, ""); // an empty file is an empty SQLite database
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string File(const std::string& name, const std::string& text) {
        WriteFile(Dir + "/" + name, text);
        return name;
    }
    std::string Dir;
    std::string Db; // a SQLite database of the test's own, named by its path
    static inline int Count = 0;
};

using VextalRunUsage = RunDir;

// A command line that names no run: status 2, why on stderr, nothing run, nothing logged.
TEST_F(VextalRunUsage, RefusesWhatNamesNoRun) {
    const std::string db = Db;
    File("a.sql", "create table usage_probe (v integer)");
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"a.sql"}, "no database given"},
        {{"-d", "", "a.sql"}, "the database name is empty"},
        {{"--database=", "a.sql"}, "option '--database' requires an argument"},
        {{"-d", db}, "no script files given"},
        {{"-d", db, "--frobnicate", "a.sql"}, "unrecognized option '--frobnicate'"},
        {{"-x", "-d", db, "a.sql"}, "invalid option -- 'x'"},
        {{"-d", db, "--json", "--quiet", "a.sql"}, "--json and --quiet cannot be used together"},
        {{"-d", db, "--log"}, "option '--log' requires an argument"},
        {{"-d", db, "a.sql", "missing.sql"}, "cannot open 'missing.sql': No such file or directory"},
        {{"-d", db, "a.sql", "."}, "cannot open '.': Is a directory"},
        {{"-d", "Driver=SQLite3;Database=" + db + ";PWD=secret", "a.sql"},
         "the connection string holds a password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Says);
        TRunProcess run(c.Args, Dir);
        EXPECT_EQ(run.Wait(), 2);
        EXPECT_NE(run.Err.find(std::string("vextal-run: ") + c.Says), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Try 'vextal-run --help'"), std::string::npos);
        EXPECT_EQ(run.Out, "");
    }
    // Not even the files before the missing one ran.
    EXPECT_EQ(SqliteValue(db, "select count(*) from sqlite_master where name = 'usage_probe'"), "0");
    EXPECT_FALSE(fs::exists(Dir + "/vextalerrors.log"));

    TRunProcess help({"--help"}, Dir);
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_EQ(help.Out.rfind("Usage: vextal-run [OPTION]... -d DATABASE FILE...", 0), 0u) << help.Out;
    TRunProcess version({"--version"}, Dir);
    EXPECT_EQ(version.Wait(), 0);
    EXPECT_EQ(version.Out.rfind("vextal-run ", 0), 0u) << version.Out;
}

using VextalRunOutput = RunDir;

// A database that does not exist fails every script with the driver manager's own error,
// logged and reported as any failure.
TEST_F(VextalRunOutput, DatabaseThatDoesNotExist) {
    const auto a = File("a.sql", "select 1");
    const auto b = File("b.sql", "select 2");
    TRunProcess run({"--json", "-d", "NoSuchAlias", a, b}, Dir);
    EXPECT_EQ(run.Wait(), 1) << run.Err;
    const std::vector<json> lines = JsonLines(run.Out);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ExpectScriptShape(lines[i]);
        EXPECT_EQ(lines[i].at("status"), "failed");
        EXPECT_EQ(lines[i].at("errors")[0].at("sqlstate"), "IM002");
    }
    EXPECT_EQ(lines[2].at("failed"), 2);
    const std::string log = ReadFile(Dir + "/vextalerrors.log");
    EXPECT_NE(log.find(":a.sql:0\\EC:61002\\NE:0\\MSG:[IM002]"), std::string::npos) << log;
    EXPECT_NE(log.find(":b.sql:0\\EC:61002\\NE:0\\MSG:[IM002]"), std::string::npos) << log;
}

// Text for a person: one line per script, where the error is as path:line:column; no
// progress and no summary when the output is no terminal; --quiet leaves the failures
// only; --log puts the records elsewhere. On a terminal a progress line and a summary.
TEST_F(VextalRunOutput, TextLinesQuietAndTerminal) {
    const std::string db = Db;
    const auto a = File("a.sql", "select 1");
    const auto b = File("b.sql", "select 1;\n  selec 2;");
    TRunProcess run({"-d", db, a, b}, Dir);
    EXPECT_EQ(run.Wait(), 1);
    std::istringstream lines(run.Out);
    std::string first, second, more;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, more)) << run.Out;
    EXPECT_EQ(first.rfind("ok        a.sql (", 0), 0u) << first;
    EXPECT_EQ(second.rfind("FAILED    b.sql:2:3 (", 0), 0u) << second;
    EXPECT_NE(second.find("ms): near \"selec\": syntax error"), std::string::npos) << second;

    TRunProcess quiet({"-q", "--log", "elsewhere.log", "-d", db, a, b}, Dir);
    EXPECT_EQ(quiet.Wait(), 1);
    EXPECT_EQ(quiet.Out.rfind("FAILED    b.sql:2:3 (", 0), 0u) << quiet.Out;
    EXPECT_EQ(quiet.Out.find("a.sql"), std::string::npos) << quiet.Out;
    EXPECT_NE(ReadFile(Dir + "/elsewhere.log").find(":b.sql:0\\EC:1\\NE:1\\MSG:near"), std::string::npos);

    TRunProcess watched({"-d", db, a, b}, Dir, {}, TTerminal::Whole);
    EXPECT_EQ(watched.Wait(), 1);
    const std::string& screen = watched.TerminalText();
    EXPECT_NE(screen.find("[1/2 0:00] a.sql"), std::string::npos) << screen;
    EXPECT_NE(screen.find("2 scripts: 1 ok, 1 failed in "), std::string::npos) << screen;
    EXPECT_NE(screen.find("see vextalerrors.log"), std::string::npos) << screen;
}

// A data source that names a user: the password from the environment, a file only its
// owner can read, or the terminal without echo; refused from a file others can read; the
// connection fails when there is none. The password is never shown, logged or listed.
class VextalRunPassword : public RunDir {
protected:
    void SetUp() override {
        RunDir::SetUp();
        if (!DbTestSetup().HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
        Script = File("a.sql", "select current_user");
    }
    void ExpectNoLeak(const TRunProcess& run) {
        const std::string& password = DbTestSetup().LoginPassword;
        const std::string& mark = DbTestSetup().PasswordMark;
        for (const std::string* text : {&run.Out, &run.Err, &run.TerminalText()})
            EXPECT_EQ(text->find(mark), std::string::npos) << *text;
        EXPECT_EQ(ReadFile(Dir + "/vextalerrors.log").find(mark), std::string::npos);
        (void)password;
    }
    std::vector<std::string> Args() { return {"--json", "-d", DbTestSetup().PgLoginDsn, Script}; }
    std::string Status(const TRunProcess& run) {
        const std::vector<json> lines = JsonLines(run.Out);
        return lines.empty() ? "" : lines[0].at("status").get<std::string>();
    }
    std::string Script;
};

TEST_F(VextalRunPassword, FromTheEnvironment) {
    TRunProcess run(Args(), Dir, {{"VEXTAL_PASSWORD", DbTestSetup().LoginPassword}});
    EXPECT_EQ(run.Wait(), 0) << run.Out << run.Err;
    EXPECT_EQ(Status(run), "ok");
    ExpectNoLeak(run);
}

TEST_F(VextalRunPassword, FromAFileOnlyItsOwnerReads) {
    File("pw", DbTestSetup().LoginPassword + "\n");
    chmod((Dir + "/pw").c_str(), 0600);
    std::vector<std::string> args = Args();
    args.insert(args.begin(), "--password-file=pw");
    TRunProcess run(args, Dir);
    EXPECT_EQ(run.Wait(), 0) << run.Out << run.Err;
    EXPECT_EQ(Status(run), "ok");
    ExpectNoLeak(run);

    chmod((Dir + "/pw").c_str(), 0640);
    TRunProcess refused(args, Dir);
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_EQ(Status(refused), "failed");
    EXPECT_NE(refused.Out.find("can be read by others than its owner"), std::string::npos) << refused.Out;
    ExpectNoLeak(refused);
}

TEST_F(VextalRunPassword, FromTheTerminalWithoutEcho) {
    TRunProcess run(Args(), Dir, {}, TTerminal::Controlling);
    ASSERT_TRUE(run.TerminalShows("Password for " + DbTestSetup().LoginRole + " on " +
                                  DbTestSetup().PgLoginDsn + ": "))
        << run.TerminalText();
    // Not on the process list while it waits for it, nor after.
    EXPECT_EQ(ReadFile("/proc/" + std::to_string(run.Pid()) + "/cmdline").find(DbTestSetup().PasswordMark),
              std::string::npos);
    run.Type(DbTestSetup().LoginPassword + "\n");
    EXPECT_EQ(run.Wait(), 0) << run.Out << run.Err << run.TerminalText();
    EXPECT_EQ(Status(run), "ok");
    ExpectNoLeak(run); // the terminal did not echo it
}

TEST_F(VextalRunPassword, NoneToBeHad) {
    TRunProcess run(Args(), Dir); // no terminal, no variable, no file
    EXPECT_EQ(run.Wait(), 1);
    EXPECT_EQ(Status(run), "failed");
    EXPECT_NE(run.Out.find("Cannot connect to database"), std::string::npos) << run.Out;
}

INSTANTIATE_TEST_SUITE_P(Engines, VextalRun, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
