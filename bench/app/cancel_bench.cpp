// The time from a cancel to the end of the run, through the real main window (headless):
// a run of two scripts, a long one that the engine would work on for minutes and one after
// it, is cancelled with Esc (the key the window turns into a click on "Cancel", which is
// TForm1::CancelRun) once the long script has been at the engine for a moment; timed from
// the key press to StartBtnClick's return (the warning shown, the window idle again).
// Per engine: SQLite (a recursive query counting to four billion), PostgreSQL (pg_sleep;
// when PGHOST is set, e.g. under pg_virtualenv) and MariaDB (sleep(); under
// scripts/mariadb-virtualenv). Every round checks that the run failed and that neither
// script left a row. Printed: median and max of the rounds, and the median time the key's
// handling took (the cancel request itself, e.g. SQLCancel) before the GUI thread returned
// to its loop.
//
//   app_cancel_bench [rounds]          default 10 rounds per engine
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <unistd.h>

#include <algorithm>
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
using Clock = std::chrono::steady_clock;

namespace {

class SilentBoxes : public MessageBoxPresenter {
public:
    void Show(const TMessageBoxRequest&) override { ++Shown; }
    int Shown = 0;
};

struct Engine {
    std::string name;    // as printed
    std::string target;  // what the alias box holds: a database path or a connection string
    std::string sleeper; // inserts a row into cancel_t after minutes of work
    std::string client;  // a shell command that runs the SQL given after it
};

std::string MariaDbClient() {
    return std::string("mariadb --defaults-file='") + std::getenv("MARIADB_DEFAULTS_FILE") + "' -N -B -e ";
}

std::string Quoted(const std::string& sql) { return "'" + sql + "'"; }

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One engine's rounds; returns false when a round did not end as a cancelled run.
bool Measure(TForm1& form, SilentBoxes& boxes, const Engine& engine, const fs::path& dir, int rounds) {
    Shell(engine.client + Quoted("drop table if exists cancel_t") + " >/dev/null");
    Shell(engine.client + Quoted("create table cancel_t (v integer)") + " >/dev/null");
    std::ofstream(dir / "warm.sql") << "select 1\n";
    std::ofstream(dir / "long.sql") << engine.sleeper << '\n';
    std::ofstream(dir / "after.sql") << "insert into cancel_t values (2)\n";
    form.DatabaseCombo->SetText(engine.target);

    // Connects (and asks the engine nothing long) before the rounds: each round's run
    // finds the session's connection open, as a user's second run does.
    WhenFileDialogOpens([](QFileDialog& dialog) { AcceptTypedNames(dialog, {"warm.sql"}); });
    form.SpeedBtn1->Click();
    const int boxesBefore = boxes.Shown;
    form.StartBtnClick(nullptr);
    if (boxes.Shown != boxesBefore) {
        std::fprintf(stderr, "%s: the first script failed\n", engine.name.c_str());
        return false;
    }
    WhenFileDialogOpens([](QFileDialog& dialog) { AcceptTypedNames(dialog, {"long.sql", "after.sql"}); });
    form.SpeedBtn1->Click();

    QWidget* window = form.StartBtn->Widget()->window();
    std::vector<double> toEnd, keyHandling;
    for (int round = 0; round < rounds; ++round) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            std::fprintf(stderr, "the main window did not become active\n");
            return false;
        }
        // Between 0.3 and 0.7 s into the script, at another moment of the progress
        // timer's 250 ms period in each round.
        const int delay = 300 + (round * 137) % 400;
        Clock::time_point pressed{}, handled{};
        bool wasRunning = false;
        QTimer::singleShot(delay, [&] {
            wasRunning = form.Running();
            pressed = Clock::now();
            QTest::keyClick(window, Qt::Key_Escape);
            handled = Clock::now();
        });
        const int shownBefore = boxes.Shown;
        form.StartBtnClick(nullptr);
        const Clock::time_point ended = Clock::now();
        const long rows = std::stol(ShellOutput(engine.client + Quoted("select count(*) from cancel_t")));
        if (!wasRunning || boxes.Shown != shownBefore + 1 || rows != 0) {
            std::fprintf(
                stderr,
                "%s, round %d: not a cancelled run (running at the key: %d, warnings: %d, rows: %ld)\n",
                engine.name.c_str(), round + 1, wasRunning, boxes.Shown - shownBefore, rows);
            return false;
        }
        toEnd.push_back(Milliseconds(ended - pressed));
        keyHandling.push_back(Milliseconds(handled - pressed));
    }
    std::printf("%-7s %6d %10.1f %10.1f %14.1f\n", engine.name.c_str(), rounds, Median(toEnd),
                *std::max_element(toEnd.begin(), toEnd.end()), Median(keyHandling));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char pattern[] = "/tmp/vextal-cancel-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path dir = fs::canonical(pattern);
    fs::current_path(dir); // the start directory: the dialog opens there, the log lands there

    std::vector<Engine> engines;
    const std::string database = (dir / "cancel.db").string();
    engines.push_back(
        {"sqlite", database,
         "insert into cancel_t select count(*) from (with recursive c(x) as (select 1 union all "
         "select x + 1 from c where x < 4000000000) select x from c)",
         "sqlite3 '" + database + "' "});
    if (const std::string pg = PostgresConnectionString(); !pg.empty())
        engines.push_back(
            {"pg", pg, "insert into cancel_t select 1 from pg_sleep(120)", "psql -X -q -A -t -c "});
    else
        std::printf("pg: skipped (PGHOST is not set; run under pg_virtualenv)\n");
    if (const std::string maria = MariaDbConnectionString(); !maria.empty())
        engines.push_back(
            {"maria", maria, "insert into cancel_t select 1 from (select sleep(120)) s", MariaDbClient()});
    else
        std::printf("maria: skipped (MARIADB_PORT is not set; run under scripts/mariadb-virtualenv)\n");

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bool ok = true;
    {
        const PrivateConfig config;
        QApplication app(argc, argv);
        Application().Initialize();
        Application().SetTitle("Vextal");
        SilentBoxes boxes;
        auto guard = ReplaceMessageBoxPresenter(boxes);
        {
            ComponentPtr<TForm1> form(Create<TForm1>(nullptr));
            form->Show(); // as on a desktop, the key goes to the active window
            std::printf("from Esc during a script to the run's end (ms); key = the key's own handling\n");
            std::printf("%-7s %6s %10s %10s %14s\n", "engine", "rounds", "median", "max", "key (median)");
            for (const Engine& engine : engines)
                if (!(ok = Measure(*form, boxes, engine, dir, rounds))) break;
        }
        Application().Finalize();
    }
    if (!ok && fs::exists(dir / "vextalerrors.log"))
        std::fprintf(stderr, "the run's log:\n%s\n",
                     ShellOutput("cat '" + (dir / "vextalerrors.log").string() + "'").c_str());
    for (const Engine& engine : engines)
        if (engine.name != "sqlite")
            Shell(engine.client + Quoted("drop table if exists cancel_t") + " >/dev/null");
    fs::remove_all(dir);
    return ok ? 0 : 1;
}
