// "Run" on real engines: SQLite through the SQLite3 ODBC driver's data source, and
// PostgreSQL and MariaDB through their ODBC drivers when the test script started servers. The log is read
// back from the start directory; the boxes are recorded.
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "db_test_setup.h"
#include "file_dialog_driver.h"
#include "main_window_fixture.h"
#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"
#include "vcl/edit.h"
#include "vcl/exception.h"

namespace {

// Runs sql on the SQLite database at path (created if missing).
void SqliteExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    const int ran = opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) : opened;
    const std::string message = error ? error : sqlite3_errstr(ran);
    sqlite3_free(error);
    sqlite3_close(db);
    if (ran != SQLITE_OK) throw std::runtime_error(message);
}

const std::string kWarningStart = "There were exceptions while executing scripts. Please check ";

class ScriptRun : public MainWindow {
protected:
    ScriptRun() {
        static int counter = 0;
        Table = "run_" + std::to_string(++counter);
        SqliteExec(DbTestSetup().SqlitePath, "create table " + Table + " (v integer)");
        Form->DatabaseCombo->SetText(DbTestSetup().SqliteDsn);
    }

    std::string Values() const {
        return SqliteValue(DbTestSetup().SqlitePath,
                           "select coalesce(group_concat(v, ','), '') from (select v from " + Table +
                               " order by v)");
    }
    std::string Insert(int v) const { return "insert into " + Table + " values (" + std::to_string(v) + ")"; }

    // The one warning of a run with failures.
    void ExpectWarning(const TMessageBoxRequest& box) const {
        EXPECT_EQ(box.Text, kWarningStart + Dir + "/vextalerrors.log for details.");
        EXPECT_EQ(box.Caption, "Warning");
        EXPECT_EQ(box.Icon, TMsgBoxIcon::Warning);
    }

    std::string Table;
};

// The script name field of a log line: what lies between the timestamp's colon-free
// tail and the next colon is unreliable (times contain colons), so lines are matched by
// the text that must follow the timestamp.
bool LineReports(const std::string& line, const std::string& scriptName, const std::string& rest) {
    const std::string needle = ":" + scriptName + ":" + rest;
    return line.size() >= needle.size() && line.find(needle) != std::string::npos;
}

TEST_F(ScriptRun, AllScriptsSucceedSilently) {
    WriteFile(Path("a.sql"), Insert(1));
    WriteFile(Path("b.sql"), Insert(2) + ";\n" + Insert(3) + ";\n"); // SQLite runs both
    ChooseFiles({"a.sql", "b.sql"});
    Run();
    EXPECT_EQ(Values(), "1,2,3");
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_FALSE(FileExists(LogPath()));
}

TEST_F(ScriptRun, SecondOfThreeFailsTheOthersRunAndOneWarningFollows) {
    WriteFile(Path("a.sql"), Insert(1));
    WriteFile(Path("b.sql"), "insert into no_such_table values (2)");
    WriteFile(Path("c.sql"), Insert(3));
    ChooseFiles({"a.sql", "b.sql", "c.sql"});
    Run();

    EXPECT_EQ(Values(), "1,3");
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    ExpectWarning(Recorder.Boxes[0]);
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_FALSE(log.empty());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_TRUE(LineReports(log[i], Path("b.sql"), std::to_string(i) + "\\EC:")) << log[i];
        EXPECT_NE(log[i].find("no_such_table"), std::string::npos) << log[i];
    }
}

TEST_F(ScriptRun, EveryScriptFailsOneReportEachInOrderAndStillOneWarning) {
    for (const char* name : {"a.sql", "b.sql", "c.sql"}) WriteFile(Path(name), "this is not sql");
    ChooseFiles({"c.sql", "a.sql", "b.sql"});
    Run();

    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    ExpectWarning(Recorder.Boxes[0]);
    std::vector<std::string> reported; // the script of each report's first entry
    for (const std::string& line : LogLines(LogPath()))
        for (const char* name : {"a.sql", "b.sql", "c.sql"})
            if (LineReports(line, Path(name), "0\\EC:")) reported.push_back(name);
    EXPECT_EQ(reported, (std::vector<std::string>{"c.sql", "a.sql", "b.sql"}));
}

// The dialog's file view that is shown: its list, or its table of details (the two share
// their model and selection).
QAbstractItemView* ShownFileView(QFileDialog& dialog) {
    for (const char* name : {"listView", "treeView"}) {
        auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name));
        if (view && view->isVisible()) return view;
    }
    return nullptr;
}

// The row of the dialog's file view that shows name ("" when none does).
QModelIndex RowOf(const QAbstractItemView& view, const QString& name) {
    const QModelIndex root = view.rootIndex();
    for (int r = 0; r < view.model()->rowCount(root); ++r)
        if (view.model()->index(r, 0, root).data().toString() == name) return view.model()->index(r, 0, root);
    return {};
}

// Waits until the dialog's list shows every one of names, in that order (the file system
// model fills and sorts it in a thread of its own); false when it has not after ten seconds. Bounded by
// time, not by turns of the event loop: a turn with nothing to do returns at once, so a
// count of turns ran out in a fraction of a second on a busy machine.
bool WaitUntilListed(QAbstractItemView& view, const QStringList& names) {
    const bool listed = QTest::qWaitFor(
        [&] {
            // Every name there, in the order given: the model sorts after it fills, and a
            // click aimed at a row before that lands on another file.
            int previous = -1;
            for (const QString& n : names) {
                const QModelIndex row = RowOf(view, n);
                if (!row.isValid() || row.row() <= previous) return false;
                previous = row.row();
            }
            return true;
        },
        10000);
    // The rows where the view draws them now, so that a click lands on the row aimed at.
    if (listed) view.doItemsLayout();
    return listed;
}

// Files picked in the real dialog with the mouse, several at once: the edit shows them in
// the order the dialog's own name field does, and they run in that order. Picked one by
// one with Ctrl, that is the order of the clicks; a range picked with Shift runs from top
// to bottom as the dialog lists it, wherever the range was started.
TEST_F(ScriptRun, FilesPickedTogetherRunInTheOrderTheEditShows) {
    WriteFile(Path("a.sql"), Insert(1));
    WriteFile(Path("b.sql"), Insert(2));
    WriteFile(Path("c.sql"), Insert(3));
    const struct {
        const char* name;
        std::vector<std::pair<const char*, Qt::KeyboardModifiers>> clicks;
        std::string edit;
        std::string ran;
    } cases[] = {
        {"one by one with Ctrl",
         {{"c.sql", Qt::NoModifier}, {"a.sql", Qt::ControlModifier}, {"b.sql", Qt::ControlModifier}},
         " \"c.sql\" \"a.sql\" \"b.sql\"",
         "3,1,2"},
        {"a range with Shift from above",
         {{"a.sql", Qt::NoModifier}, {"c.sql", Qt::ShiftModifier}},
         " \"a.sql\" \"b.sql\" \"c.sql\"",
         "1,2,3"},
        {"a range with Shift from below",
         {{"c.sql", Qt::NoModifier}, {"a.sql", Qt::ShiftModifier}},
         " \"a.sql\" \"b.sql\" \"c.sql\"",
         "1,2,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteExec(DbTestSetup().SqlitePath, "delete from " + Table);
        QString field;
        WhenFileDialogOpens([&](QFileDialog& dialog) {
            // A failure rejects the dialog: left open, it would hold the test forever.
            QAbstractItemView* view = ShownFileView(dialog);
            if (!view || !WaitUntilListed(*view, {"a.sql", "b.sql", "c.sql"})) {
                ADD_FAILURE() << "the dialog does not list the scripts";
                return dialog.reject();
            }
            for (const auto& [name, modifiers] : c.clicks)
                QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                                  view->visualRect(RowOf(*view, QString::fromLatin1(name))).center());
            field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            static_cast<QDialog&>(dialog).accept();
        });
        Form->SpeedBtn1->Click();
        EXPECT_EQ(Form->Edit1->Text(), c.edit);
        EXPECT_EQ(" " + field.toStdString(), c.edit); // the names as the dialog showed them
        Run();
        EXPECT_EQ(SqliteValue(DbTestSetup().SqlitePath, "select group_concat(v, ',') from (select v from " +
                                                            Table + " order by rowid)"),
                  c.ran);
        EXPECT_TRUE(Recorder.Boxes.empty());
    }
}

struct LayerFailure {
    const char* Script;
    const char* Message;
};

class ScriptRunLayerFailure : public ScriptRun, public testing::WithParamInterface<LayerFailure> {};

TEST_P(ScriptRunLayerFailure, IsLoggedAsAPlainReport) {
    WriteFile(Path("s.sql"), GetParam().Script);
    ChooseFiles({"s.sql"});
    Run();
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), 1u);
    const std::string tail = ":" + Path("s.sql") + ":" + GetParam().Message;
    EXPECT_TRUE(log[0].ends_with(tail)) << log[0];
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    ExpectWarning(Recorder.Boxes[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Layer, ScriptRunLayerFailure,
    testing::Values(LayerFailure{"", "No SQL statement available"},
                    LayerFailure{"update t set v = :name where v = 1", "No value for parameter 'name'"},
                    LayerFailure{"select 'a :quoted colon', 1 where 1 = :n", "No value for parameter 'n'"}));

TEST_F(ScriptRun, TypedDatabaseNameThatIsNoAliasFailsLikeAScript) {
    WriteFile(Path("a.sql"), Insert(1));
    ChooseFiles({"a.sql"});
    Form->DatabaseCombo->SetText("NoSuchAlias");
    Run();
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    ExpectWarning(Recorder.Boxes[0]);
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(LineReports(log[0], Path("a.sql"), "")) << log[0];
}

TEST_F(ScriptRun, FileRemovedBeforeItsTurnEndsTheRunAfterTheWarning) {
    WriteFile(Path("a.sql"), "insert into no_such_table values (1)");
    WriteFile(Path("b.sql"), Insert(2));
    WriteFile(Path("c.sql"), Insert(3));
    ChooseFiles({"a.sql", "b.sql", "c.sql"});
    std::filesystem::remove(Path("b.sql"));
    Run();

    EXPECT_EQ(Values(), ""); // c.sql never ran
    ASSERT_EQ(Recorder.Boxes.size(), 2u);
    ExpectWarning(Recorder.Boxes[0]); // a.sql had failed before
    // Then the application's handler: logged with an empty script name, then shown.
    EXPECT_EQ(Recorder.Boxes[1].Icon, TMsgBoxIcon::Error);
    EXPECT_NE(Recorder.Boxes[1].Text.find(Path("b.sql")), std::string::npos) << Recorder.Boxes[1].Text;
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(LineReports(log.front(), Path("a.sql"), "0\\EC:")) << log.front();
    EXPECT_TRUE(LineReports(log.back(), "", Recorder.Boxes[1].Text)) << log.back();
}

TEST_F(ScriptRun, FileRemovedAfterOnlySuccessesGivesNoWarning) {
    WriteFile(Path("a.sql"), Insert(1));
    WriteFile(Path("b.sql"), Insert(2));
    ChooseFiles({"a.sql", "b.sql"});
    std::filesystem::remove(Path("b.sql"));
    Run();

    EXPECT_EQ(Values(), "1");
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::Error);
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(LineReports(log[0], "", Recorder.Boxes[0].Text)) << log[0];
}

TEST_F(ScriptRun, UnwritableLogEndsTheRunWithTheWarningAndOneBoxSayingBoth) {
    WriteFile(Path("a.sql"), "insert into no_such_table values (1)");
    WriteFile(Path("b.sql"), Insert(2));
    ChooseFiles({"a.sql", "b.sql"});
    const std::string gone = Dir + "/gone";
    StartDir = gone; // a start directory that no longer exists
    Run();
    StartDir = Dir;

    EXPECT_EQ(Values(), ""); // the run stopped at the first report
    ASSERT_EQ(Recorder.Boxes.size(), 2u);
    EXPECT_EQ(Recorder.Boxes[0].Text, kWarningStart + gone + "/vextalerrors.log for details.");
    const std::string& text = Recorder.Boxes[1].Text;
    EXPECT_EQ(Recorder.Boxes[1].Icon, TMsgBoxIcon::Error);
    EXPECT_NE(text.find(gone + "/vextalerrors.log"), std::string::npos) << text;
    // The script's own error, and why the log failed, once.
    EXPECT_TRUE(text.starts_with(Path("a.sql") + ": ")) << text;
    EXPECT_NE(text.find("no such table"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(gone + "/vextalerrors.log: I/O error 103: File not open "
                                      "(No such file or directory)"))
        << text;
    EXPECT_EQ(text.find("could not be written"), text.rfind("could not be written")) << text;
    EXPECT_FALSE(FileExists(LogPath()));
}

TEST_F(MainWindow, ExceptionHandlerLogsThenShows) {
    Form->VextalException(nullptr, Exception("Something broke"));
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].ends_with("::Something broke")) << log[0];
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, "Something broke");
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Vextal");
    EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::Error);
}

TEST_F(MainWindow, ExceptionHandlerWhoseLogFailsShowsOneBoxWithBothAndReturns) {
    const std::string gone = Dir + "/gone";
    StartDir = gone;
    EXPECT_NO_THROW(Form->VextalException(nullptr, Exception("Something broke")));
    StartDir = Dir;
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, "Something broke\n\nThe error could not be written to the log " + gone +
                                          "/vextalerrors.log: I/O error 103: File not open "
                                          "(No such file or directory)");
    EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::Error);
}

// The same run on each database server of the test script.
enum class Server { Postgres, MariaDb };

const char* NameOf(Server server) { return server == Server::Postgres ? "Postgres" : "MariaDb"; }
// The server's name where a test's parameter is shown (the test lists, ctest).
void PrintTo(Server server, std::ostream* os) { *os << NameOf(server); }

class ServerRun : public MainWindow, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override {
        if (GetParam() == Server::Postgres && !DbTestSetup().HasPostgres)
            GTEST_SKIP() << "no PostgreSQL cluster (PGHOST unset)";
        if (GetParam() == Server::MariaDb && !DbTestSetup().HasMariaDb)
            GTEST_SKIP() << "no MariaDB server (MARIADB_PORT unset: run under scripts/mariadb-virtualenv)";
        Table = ProcessUniqueName("vextal_run");
        Admin("create table " + Table + " (v integer)");
        Form->DatabaseCombo->SetText(GetParam() == Server::Postgres ? DbTestSetup().PgDsn
                                                                    : DbTestSetup().MariaConnection);
    }
    void TearDown() override {
        if (!IsSkipped()) Admin("drop table if exists " + Table);
    }
    std::string Admin(const std::string& sql) const {
        if (GetParam() == Server::Postgres) return Psql(sql);
        const char* database = std::getenv("MARIADB_DATABASE");
        return MariaSql(std::string("use ") + (database ? database : "") + ";\n" + sql);
    }
    std::string Values() const {
        return Admin(GetParam() == Server::Postgres
                         ? "select string_agg(v::text, ',' order by v) from " + Table
                         : "select group_concat(v order by v) from " + Table);
    }
    std::string Table;
};

// The log line carries the server's SQLSTATE (in the message) and its native code.
TEST_P(ServerRun, SecondOfThreeFailsWithTheServersErrors) {
    WriteFile(Path("a.sql"), "insert into " + Table + " values (1)");
    WriteFile(Path("b.sql"), "insert into " + Table + " values ('not a number')");
    WriteFile(Path("c.sql"), "insert into " + Table + " values (3)");
    ChooseFiles({"a.sql", "b.sql", "c.sql"});
    Run();

    EXPECT_EQ(Values(), "1,3");
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Warning");
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_FALSE(log.empty());
    // PostgreSQL: 22P02 invalid text representation; MariaDB: 22007 / 1366 incorrect value.
    const std::string entry =
        GetParam() == Server::Postgres ? "0\\EC:22999\\NE:" : "0\\EC:22007\\NE:1366\\MSG:[22007] ";
    EXPECT_TRUE(LineReports(log[0], Path("b.sql"), entry)) << log[0];
    EXPECT_NE(
        log[0].find(GetParam() == Server::Postgres ? "invalid input syntax" : "Incorrect integer value"),
        std::string::npos)
        << log[0];
}

// A second statement that fails is the script's failure, logged with the server's error.
TEST_P(ServerRun, ErrorInTheSecondStatementOfAScriptIsItsFailure) {
    WriteFile(Path("a.sql"), "insert into " + Table + " values (1);\ninsert into " + Table +
                                 "_none values (2);\ninsert into " + Table + " values (3);\n");
    ChooseFiles({"a.sql"});
    Run();
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), 1u);
    const std::string entry = GetParam() == Server::Postgres ? "0\\EC:42999\\NE:1\\MSG:[42P01] "
                                                             : "0\\EC:42999\\NE:1146\\MSG:[42S02] ";
    EXPECT_TRUE(LineReports(log[0], Path("a.sql"), entry)) << log[0];
}

TEST_P(ServerRun, AllSucceedSilently) {
    WriteFile(Path("a.sql"), "insert into " + Table + " values (1)");
    WriteFile(Path("b.sql"), "insert into " + Table + " values (2)");
    ChooseFiles({"a.sql", "b.sql"});
    Run();
    EXPECT_EQ(Values(), "1,2");
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_FALSE(FileExists(LogPath()));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerRun, ::testing::Values(Server::Postgres, Server::MariaDb),
                         [](const ::testing::TestParamInfo<Server>& info) { return NameOf(info.param); });

} // namespace
