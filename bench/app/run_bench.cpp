// A run of script files through the real main window (StartBtnClick, headless) beside
// its peers, each side in a child process of its own, on SQLite and — when PGHOST is set,
// e.g. under pg_virtualenv — on PostgreSQL, and when MARIADB_PORT is set (under
// scripts/mariadb-virtualenv) on MariaDB. Scenarios:
//   - 1000 one-statement files, all succeeding;
//   - 1000 files of which every second fails (each failure logged by every side);
//   - one 20 MB single-INSERT script (192,876 rows).
// Peers: the plain C loop on one kept-open connection (db_bench_peer: SQLite's C API or
// ODBC), and the engine's own shell as one process reading every file (sqlite3 with
// ".read" lines, psql with "\i" lines, mariadb with "source" lines). Every side runs with the same durability
// setting. Printed: medians of wall and CPU time as ratios Vextal / peer, and peak memory (the child's
// maxrss) with its growth during the timed part. The servers share a two-core machine with
// the sides; pin them apart for steady wall times (README: taskset -c 1 for the servers,
// -c 0 for this program).
//
//   app_run_bench                                            the whole comparison
//   app_run_bench only <sqlite|pg|maria>                     the comparison on one engine
//   app_run_bench scaling                                    500 vs 5,000 failing files
//   app_run_bench vextal perfile <engine> <target> <dir> <count>   one Vextal side
//   app_run_bench vextal big <engine> <target> <file>
#include <QApplication>
#include <QFileDialog>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_scripts.h"
#include "child_process.h"
#include "file_dialog_driver.h"
#include "main_form.h"
#include "private_config.h"
#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"
#include "vcl/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 7;

class SilentBoxes : public MessageBoxPresenter {
public:
    void Show(const TMessageBoxRequest&) override { ++Shown; }
    int Shown = 0;
};

// Chooses the named scripts of the start directory in the real file dialog (typed into
// its file-name field).
void ChooseFiles(TForm1& form, const std::vector<std::string>& names) {
    WhenFileDialogOpens([names](QFileDialog& dialog) { AcceptTypedNames(dialog, names); });
    form.SpeedBtn1->Click();
}

// The Vextal side: a first, untimed run applies the durability setting and opens the
// connection the session then keeps (as the plain loop opens its own before timing).
int VextalSide(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string mode = argv[2], engine = argv[3], target = argv[4];
    const bool perFile = mode == "perfile";
    if (perFile && argc < 7) return 2;
    const fs::path dir = perFile ? fs::path(argv[5]) : fs::path(argv[5]).parent_path();
    std::vector<std::string> names;
    if (perFile)
        for (int i = 0, n = std::stoi(argv[6]); i < n; ++i) names.push_back(std::to_string(i) + ".sql");
    else
        names.push_back(fs::path(argv[5]).filename().string());
    fs::current_path(dir); // the start directory: the dialog opens there, the log lands there
    std::ofstream(dir / "vextal-durability.sql") << DurabilitySql(engine) << '\n';

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateConfig config;
    QApplication app(argc, argv);
    Application().Initialize();
    Application().SetTitle("Vextal");
    SilentBoxes boxes;
    auto guard = ReplaceMessageBoxPresenter(boxes);
    {
        ComponentPtr<TForm1> form(Create<TForm1>(nullptr));
        form->DatabaseCombo->SetText(target);
        ChooseFiles(*form, {"vextal-durability.sql"});
        form->StartBtnClick(nullptr);
        if (boxes.Shown != 0) {
            std::fprintf(stderr, "the durability setting failed on %s (see vextalerrors.log)\n",
                         target.c_str());
            return 5;
        }
        ChooseFiles(*form, names);
        const long rssBefore = PeakRssKb();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        form->StartBtnClick(nullptr);
        PrintTimedPart(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                       ProcessCpuSeconds() - cpuStart, rssBefore);
    }
    Application().Finalize();
    return 0;
}

struct Engine {
    std::string name;   // "sqlite", "pg" or "maria"
    std::string target; // database path or ODBC connection string
};

struct Scenario {
    const char* title;
    std::string path; // a directory of numbered files, or one script
    bool perFile;
    bool failing;
};

std::string MariaDbClient() {
    return std::string("mariadb --defaults-file='") + std::getenv("MARIADB_DEFAULTS_FILE") + "'";
}

void Reset(const Engine& engine) {
    if (engine.name == "sqlite")
        Shell("rm -f '" + engine.target + "' '" + engine.target + "-wal' '" + engine.target +
              "-shm' && sqlite3 '" + engine.target + "' 'PRAGMA journal_mode=WAL; " + CreateTablesSql() +
              "' >/dev/null");
    else if (engine.name == "maria")
        Shell(MariaDbClient() + " -e 'drop table if exists small_t, big_t; " + CreateTablesSql() + "'");
    else
        Shell("psql -X -q -c 'drop table if exists small_t, big_t; " + CreateTablesSql() + "'");
}

long Count(const Engine& engine, const char* table) {
    const std::string sql = std::string("select count(*) from ") + table;
    return std::stol(engine.name == "sqlite"  ? ShellOutput("sqlite3 '" + engine.target + "' '" + sql + "'")
                     : engine.name == "maria" ? ShellOutput(MariaDbClient() + " -N -B -e '" + sql + "'")
                                              : ShellOutput("psql -X -A -t -c '" + sql + "'"));
}

// What the engine's shell reads on stdin: the durability setting, then every script.
std::string WriteShellInput(const fs::path& file, const Engine& engine, const Scenario* scenario) {
    std::ofstream out(file, std::ios::trunc);
    if (engine.name == "sqlite") out << ".bail off\n";
    out << DurabilitySql(engine.name) << ";\n";
    const char* include = engine.name == "sqlite" ? ".read " : engine.name == "maria" ? "source " : "\\i ";
    if (scenario && scenario->perFile)
        for (int i = 0; i < kScriptFiles; ++i)
            out << include << (fs::path(scenario->path) / (std::to_string(i) + ".sql")).string() << '\n';
    else if (scenario)
        out << include << scenario->path << '\n';
    return file.string();
}

std::vector<std::string> ShellCommand(const Engine& engine) {
    if (engine.name == "sqlite") return {"sqlite3", engine.target};
    if (engine.name == "maria")
        return {"mariadb", std::string("--defaults-file=") + std::getenv("MARIADB_DEFAULTS_FILE"), "--force"};
    return {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=0"};
}

struct Figures {
    std::vector<double> wall, cpu, peak, growth;
    void Add(const ChildOutcome& o, long rssBefore) {
        wall.push_back(o.seconds);
        cpu.push_back(o.cpuSeconds);
        peak.push_back(static_cast<double>(o.maxrssKb));
        growth.push_back(static_cast<double>(o.maxrssKb - rssBefore));
    }
};

enum Side { kVextal, kLoop, kEngineShell, kSides };

void Compare(const Engine& engine, const std::vector<Scenario>& scenarios, const fs::path& work) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string errors = (work / "shell-errors.log").string();
    const char* shellName = engine.name == "sqlite"  ? "sqlite3 shell"
                            : engine.name == "maria" ? "mariadb"
                                                     : "psql";

    // A shell is timed from fork to exit: its start-up, connection and the durability
    // statement alone are measured first and taken off.
    Figures idle;
    const std::string idleInput = WriteShellInput(work / "idle.txt", engine, nullptr);
    for (int round = 0; round < kRounds; ++round)
        idle.Add(RunChild(ShellCommand(engine), idleInput, errors, true), 0);
    const double idleWall = Median(idle.wall), idleCpu = Median(idle.cpu), idlePeak = Median(idle.peak);

    for (const Scenario& scenario : scenarios) {
        const std::string input = WriteShellInput(work / "input.txt", engine, &scenario);
        const std::string count = std::to_string(kScriptFiles);
        const fs::path logDir =
            scenario.perFile ? fs::path(scenario.path) : fs::path(scenario.path).parent_path();
        const std::string loopLog = (logDir / "loop-errors.log").string();
        const long expectedRows =
            scenario.perFile ? (scenario.failing ? kScriptFiles / 2 : kScriptFiles) : kBigRows;
        const char* table = scenario.perFile ? "small_t" : "big_t";
        Figures figures[kSides];
        for (int round = 0; round < kRounds; ++round) {
            // Each round starts with another side, so that no side always runs right
            // after the same one (and after what that left the server to do).
            for (int turn = 0; turn < kSides; ++turn) {
                const int side = (turn + round) % kSides;
                Reset(engine);
                fs::remove(logDir / "vextalerrors.log");
                fs::remove(loopLog);
                fs::remove(errors);
                ChildOutcome o;
                if (side == kVextal)
                    o = scenario.perFile
                            ? RunChild({self, "vextal", "perfile", engine.name, engine.target, scenario.path,
                                        count})
                            : RunChild({self, "vextal", "big", engine.name, engine.target, scenario.path});
                else if (side == kLoop)
                    o = scenario.perFile
                            ? RunChild({DB_BENCH_PEER, "perfile", engine.name, engine.target, scenario.path,
                                        count, loopLog})
                            : RunChild({DB_BENCH_PEER, "big", engine.name, engine.target, scenario.path});
                else
                    o = RunChild(ShellCommand(engine), input, errors, true);
                if (Count(engine, table) != expectedRows) {
                    std::fprintf(stderr, "%s: side %d of \"%s\" did not insert %ld rows\n",
                                 engine.name.c_str(), side, scenario.title, expectedRows);
                    std::exit(1);
                }
                if (side == kEngineShell) {
                    o.seconds -= idleWall;
                    o.cpuSeconds -= idleCpu;
                    figures[side].Add(o, static_cast<long>(idlePeak));
                } else {
                    figures[side].Add(o, o.rssBeforeKb);
                }
            }
        }
        const double unit = scenario.perFile ? 1e6 / kScriptFiles : 1;
        const char* unitName = scenario.perFile ? "us/file" : "s";
        const double vWall = Median(figures[kVextal].wall), vCpu = Median(figures[kVextal].cpu);
        std::printf("%s, %s: Vextal %.3g %s wall, %.3g %s CPU, peak %.0f KiB (+%.0f during the run)\n",
                    engine.name.c_str(), scenario.title, vWall * unit, unitName, vCpu * unit, unitName,
                    Median(figures[kVextal].peak), Median(figures[kVextal].growth));
        for (int side : {kLoop, kEngineShell}) {
            const Figures& f = figures[side];
            // Growth is compared only where the peer's run needs memory of its own at all.
            char growth[32] = "-";
            if (Median(f.growth) >= 1024)
                std::snprintf(growth, sizeof growth, "%.3f",
                              Median(figures[kVextal].growth) / Median(f.growth));
            std::printf("    vs %-13s %.3g %s: wall %.3f  CPU %.3f  peak %.3f  growth %s\n",
                        side == kLoop ? "C loop" : shellName, Median(f.wall) * unit, unitName,
                        vWall / Median(f.wall), vCpu / Median(f.cpu),
                        Median(figures[kVextal].peak) / Median(f.peak), growth);
        }
        std::fflush(stdout);
    }
}

// How a run's time per script grows with the number of scripts, when every script fails
// and is logged (SQLite): a ratio near 1 means the run time grows linearly.
int Scaling() {
    char pattern[] = "/tmp/vextal-scaling-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path work = fs::canonical(pattern);
    const std::string database = (work / "bench.db").string();
    Shell("sqlite3 '" + database + "' 'PRAGMA journal_mode=WAL; " + CreateTablesSql() + "' >/dev/null");
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("every script fails and is logged (SQLite); medians of %d rounds\n", kRounds);
    double perScript[2] = {};
    const int counts[2] = {500, 5000};
    for (int k = 0; k < 2; ++k) {
        const fs::path dir = work / std::to_string(counts[k]);
        fs::create_directories(dir);
        for (int i = 0; i < counts[k]; ++i)
            std::ofstream(dir / (std::to_string(i) + ".sql"))
                << "insert into no_such_table values (" << i << ");\n";
        std::vector<double> wall;
        for (int round = 0; round < kRounds; ++round) {
            fs::remove(dir / "vextalerrors.log");
            wall.push_back(RunChild({self, "vextal", "perfile", "sqlite", database, dir.string(),
                                     std::to_string(counts[k])})
                               .seconds);
        }
        perScript[k] = Median(wall) / counts[k];
        std::printf("%5d scripts: %.3g s, %.3g us/script\n", counts[k], Median(wall), perScript[k] * 1e6);
    }
    std::printf("time per script, 5000 / 500: %.3f\n", perScript[1] / perScript[0]);
    fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "vextal") return VextalSide(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "scaling") return Scaling();

    char pattern[] = "/tmp/vextal-run-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path work = fs::canonical(pattern);
    WriteScriptFiles(work / "succeeding", kScriptFiles, false);
    WriteScriptFiles(work / "failing", kScriptFiles, true);
    fs::create_directories(work / "big");
    WriteBigScript(work / "big" / "big.sql");
    const std::vector<Scenario> scenarios = {
        {"1000 files, all succeed", (work / "succeeding").string(), true, false},
        {"1000 files, every second fails", (work / "failing").string(), true, true},
        {"20 MB single INSERT", (work / "big" / "big.sql").string(), false, false},
    };
    std::printf("medians of %d rounds; ratios are Vextal / peer (wall, CPU, peak maxrss, maxrss growth)\n",
                kRounds);

    const std::string only = argc > 2 && std::string(argv[1]) == "only" ? argv[2] : "";
    if (only.empty() || only == "sqlite") Compare({"sqlite", (work / "bench.db").string()}, scenarios, work);
    const std::string connection = PostgresConnectionString();
    if (!only.empty() && only != "pg") {
    } else if (!connection.empty()) {
        // Sessions that cannot issue a setting of their own get it from their role.
        Shell("psql -X -q -c 'ALTER ROLE CURRENT_USER SET synchronous_commit=off'");
        Compare({"pg", connection}, scenarios, work);
    } else {
        std::printf("pg: skipped (PGHOST is not set; run under pg_virtualenv)\n");
    }
    const std::string maria = MariaDbConnectionString();
    if (!only.empty() && only != "maria") {
    } else if (!maria.empty()) {
        Shell(MariaDbClient() + " -e 'SET GLOBAL innodb_flush_log_at_trx_commit=2'");
        Compare({"maria", maria}, scenarios, work);
    } else {
        std::printf("maria: skipped (MARIADB_PORT is not set; run under scripts/mariadb-virtualenv)\n");
    }
    fs::remove_all(work);
    return 0;
}
