// After runs that connect with a password — a typed connection string with its
// password, and a data source whose password the real login dialog asks for — the
// password is in none of the files the run leaves behind: the error log, the settings
// file, the driver manager's trace (switched on here, as a user chasing a fault would),
// the driver's log files, and nothing reaches stderr. Runs on the shared PostgreSQL
// cluster; each script run fails once so that the log is written.
#include <QApplication>
#include <QLineEdit>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/connection_string.h"
#include "db_test_setup.h"
#include "main_window_fixture.h"
#include "modal_watch.h"
#include "vcl/combo_box.h"

namespace fs = std::filesystem;

namespace {

// Every file under root, with the bytes of those that contain token.
std::vector<std::string> FilesContaining(const fs::path& root, const std::string& token) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && ReadFile(it->path()).find(token) != std::string::npos)
            found.push_back(it->path());
    return found;
}

// Sends this process's stderr to a file until destroyed.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) : FSaved(dup(STDERR_FILENO)) {
        fflush(stderr);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StderrCapture() {
        fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
    }

private:
    int FSaved;
};

class PasswordTrace : public MainWindow {
protected:
    void SetUp() override {
        const TDbTestSetup& setup = DbTestSetup();
        if (!setup.HasPostgres) GTEST_SKIP() << "no PostgreSQL cluster (PGHOST unset)";
        if (void* loaded = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(loaded);
            GTEST_SKIP() << "run on its own (as ctest does): an earlier test set up the driver "
                            "manager before its trace could be switched on";
        }
        // The driver manager reads its trace switch when an environment is made; the
        // session makes its own on first use, after this.
        std::ofstream(setup.Dir + "/odbcinst.ini", std::ios::app)
            << "\n[ODBC]\nTrace=Yes\nTraceFile=" << TracePath() << "\n";
        Table = ProcessUniqueName("vextal_secret");
        Psql("create table " + Table + " (v integer); grant all on " + Table + " to " + setup.LoginRole);
    }
    void TearDown() override {
        if (!Table.empty()) Psql("drop table if exists " + Table);
    }
    std::string TracePath() const { return DbTestSetup().Dir + "/odbc-trace.log"; }

    // Runs a succeeding and a failing script with the alias as typed.
    void RunScripts(const std::string& alias) {
        WriteFile(Path("ok.sql"), "insert into " + Table + " values (1)");
        WriteFile(Path("bad.sql"), "insert into " + Table + " values ('not a number')");
        Form->DatabaseCombo->SetText(alias);
        ChooseFiles({"ok.sql", "bad.sql"});
        Run();
    }

    // The files a run may leave, and the captured stderr: none may hold the token.
    void ExpectNowhere(const std::string& token, const std::string& stderrPath) {
        Form.reset(); // saves the settings
        ASSERT_TRUE(FileExists(LogPath()));
        EXPECT_EQ(Psql("select count(*) from " + Table), "1");
        // The trace shows the connection string it was given, so the check below can fail.
        const std::string trace = ReadFile(TracePath());
        ASSERT_NE(trace.find("SQLDriverConnect"), std::string::npos) << "the driver manager did not trace";
        EXPECT_NE(trace.find("PWD="), std::string::npos);
        EXPECT_EQ(FilesContaining(Dir, token), std::vector<std::string>{});               // log, settings
        EXPECT_EQ(FilesContaining(DbTestSetup().Dir, token), std::vector<std::string>{}); // trace
        EXPECT_EQ(FilesContaining(getenv("XDG_CONFIG_HOME"), token), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(stderrPath).find(token), std::string::npos) << ReadFile(stderrPath);
    }

    std::string Table;
};

TEST_F(PasswordTrace, TypedConnectionStringWithPassword) {
    const TDbTestSetup& setup = DbTestSetup();
    const std::string alias = "Driver=PostgreSQL Unicode;Servername=" + std::string(getenv("PGHOST")) +
                              ";Port=" + getenv("PGPORT") + ";Database=" + getenv("PGDATABASE") +
                              ";UID=" + setup.LoginRole + ";PWD=" + QuoteConnectionValue(setup.LoginPassword);
    const std::string stderrPath = setup.Dir + "/stderr.txt";
    {
        StderrCapture capture(stderrPath);
        RunScripts(alias);
    }
    ExpectNowhere(setup.PasswordMark, stderrPath);
}

TEST_F(PasswordTrace, DataSourceLoginThroughTheRealDialog) {
    const TDbTestSetup& setup = DbTestSetup();
    bool asked = false;
    const ModalWatch watch([&](QWidget& modal) {
        auto* password = modal.findChild<QLineEdit*>("Password");
        if (!password) return false;
        asked = true;
        password->setText(QString::fromStdString(setup.LoginPassword));
        QMetaObject::invokeMethod(&modal, "accept", Qt::QueuedConnection);
        return true;
    });
    const std::string stderrPath = setup.Dir + "/stderr.txt";
    {
        StderrCapture capture(stderrPath);
        RunScripts(setup.PgLoginDsn);
    }
    EXPECT_TRUE(asked);
    ExpectNowhere(setup.PasswordMark, stderrPath);
}

} // namespace
