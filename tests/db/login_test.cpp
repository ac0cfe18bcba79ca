// Data sources that name a user: the login presenter is asked when the connection is
// first made; its password never shows up in messages or in the driver's log files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/connection_string.h"
#include "db/db_errors.h"
#include "db/login_dialog.h"
#include "db/odbc_connection.h"
#include "db/query.h"
#include "db/session.h"
#include "db_test_setup.h"
#include "modal_watch.h"

namespace fs = std::filesystem;

namespace {

// Answers logins from a script and records what it was asked.
class TLoginRecorder : public TLoginPresenter {
public:
    struct Answer {
        bool ok;
        std::string password;
        std::string user = {}; // empty: the data source's
    };
    bool Login(const std::string& databaseName, std::string& userName, TSecret& password) override {
        asked.push_back(databaseName + " as " + userName);
        if (answers.empty()) return false;
        Answer answer = answers.front();
        answers.erase(answers.begin());
        if (!answer.user.empty()) userName = answer.user;
        password = TSecret(answer.password);
        return answer.ok;
    }
    std::vector<Answer> answers;
    std::vector<std::string> asked;
};

// Files under root changed since `since` whose bytes contain token. Other tests create and
// remove files under /tmp meanwhile: an entry that vanishes while it is read is skipped,
// and only the folder it was in loses its scan if the folder itself goes.
void CollectFilesContaining(const fs::path& folder, const std::string& token, fs::file_time_type since,
                            std::vector<std::string>& found) {
    std::error_code listing;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, listing), end;
         !listing && it != end; it.increment(listing)) {
        const fs::directory_entry& entry = *it;
        std::error_code error;
        if (entry.is_symlink(error)) continue;
        if (entry.is_directory(error)) {
            // Another tool's job folders are not ours to read.
            if (entry.path().filename().string().rfind("bash_jobs", 0) != 0)
                CollectFilesContaining(entry.path(), token, since, found);
            continue;
        }
        if (!entry.is_regular_file(error) || entry.last_write_time(error) < since || error ||
            entry.file_size(error) > (64u << 20) || error)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().find(token) != std::string::npos) found.push_back(entry.path());
    }
}

std::vector<std::string> FilesContaining(const fs::path& root, const std::string& token,
                                         fs::file_time_type since) {
    std::vector<std::string> found;
    CollectFilesContaining(root, token, since, found);
    return found;
}

class Login : public ::testing::Test {
protected:
    void SetUp() override {
        setup = &DbTestSetup();
        session.SetLoginPresenter(&recorder);
        query = Create<TQuery>(nullptr);
        query->SetSession(&session);
        query->SetDatabaseName(setup->PgLoginDsn);
        query->SQL().Add("select 1");
    }
    void TearDown() override {
        if (query) query->Free();
    }

    const TDbTestSetup* setup = nullptr;
    TLoginRecorder recorder;
    TSession session;
    TQuery* query = nullptr;
};

// The cases that connect: they need the PostgreSQL cluster.
class LoginPg : public Login {
protected:
    void SetUp() override {
        Login::SetUp();
        if (!setup->HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
    }
};

// The cases every server takes alike, on a data source that names its user.
enum class Server { Postgres, MariaDb };

const char* NameOf(Server server) { return server == Server::Postgres ? "Postgres" : "MariaDb"; }
std::string ServerName(const ::testing::TestParamInfo<Server>& info) { return NameOf(info.param); }
// The server's name where a test's parameter is shown (the test lists, ctest).
void PrintTo(Server server, std::ostream* os) { *os << NameOf(server); }

class LoginOnServer : public Login, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override {
        Login::SetUp();
        if (GetParam() == Server::Postgres && !setup->HasPostgres)
            GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
        if (GetParam() == Server::MariaDb && !setup->HasMariaDb)
            GTEST_SKIP() << "MARIADB_PORT is not set: no MariaDB server to test on "
                            "(run the tests under scripts/mariadb-virtualenv)";
        query->SetDatabaseName(Dsn());
        // Several statements: on MariaDB the session asks the driver for them on this
        // data source too.
        query->SQL().SetText("select 1;\nselect 2;\n");
    }
    std::string Dsn() const {
        return GetParam() == Server::Postgres ? setup->PgLoginDsn : setup->MariaLoginDsn;
    }
    std::string User() const { return GetParam() == Server::Postgres ? setup->LoginRole : setup->MariaUser; }
};

TEST_F(Login, CancelFailsTheScriptAndAsksAgainNextTime) {
    query->SetDatabaseName("pglogin"); // typed in another case: the message quotes it as typed
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            query->ExecSQL();
            FAIL();
        } catch (const EDBEngineError&) {
            FAIL() << "an engine error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Cannot connect to database 'pglogin'");
        }
        EXPECT_FALSE(session.IsConnected("pglogin"));
    }
    std::string user = setup->HasPostgres ? setup->LoginRole : "nobody";
    EXPECT_EQ(recorder.asked, (std::vector<std::string>{"pglogin as " + user, "pglogin as " + user}));
}

TEST_P(LoginOnServer, RightPasswordConnectsOnceForLaterScripts) {
    recorder.answers = {{true, setup->LoginPassword}};
    query->ExecSQL();
    query->Close();
    query->ExecSQL();
    EXPECT_EQ(recorder.asked, std::vector<std::string>{Dsn() + " as " + User()});
    EXPECT_TRUE(session.IsConnected(Dsn()));
}

// The wrong password carries what would add an attribute to a connection string.
TEST_P(LoginOnServer, WrongPasswordFailsWithTheServersErrorNeverShowsItAndAsksAgain) {
    const std::string wrong = "wrong}" + setup->LoginPassword.substr(3) + ";Debug=1";
    recorder.answers = {{true, wrong}, {true, setup->LoginPassword}};
    try {
        query->ExecSQL();
        FAIL();
    } catch (const EDBEngineError& e) {
        ASSERT_GE(e.ErrorCount(), 1);
        std::string all = e.Message();
        for (int i = 0; i < e.ErrorCount(); ++i) all += e.Errors(i).Message;
        if (GetParam() == Server::Postgres) {
            EXPECT_NE(all.find("password authentication failed"), std::string::npos) << all;
        } else {
            EXPECT_EQ(e.Errors(0).Message.rfind("[28000] ", 0), 0u) << e.Errors(0).Message;
            EXPECT_EQ(e.Errors(0).NativeError, 1045) << e.Errors(0).Message; // access denied
        }
        EXPECT_EQ(all.find(wrong), std::string::npos) << all;
        EXPECT_EQ(all.find(setup->LoginPassword.substr(3)), std::string::npos) << all;
    }
    EXPECT_FALSE(session.IsConnected(Dsn()));
    EXPECT_NO_THROW(query->ExecSQL()); // asked again, right this time
    EXPECT_EQ(recorder.asked, (std::vector<std::string>{Dsn() + " as " + User(), Dsn() + " as " + User()}));
}

// A login of the test's own on the server, whose password the test changes and whose
// connections it ends from the server's side; removed with the test.
class TServerLogin {
public:
    TServerLogin(Server server, std::string name, const std::string& password)
        : FServer(server), FName(std::move(name)) {
        if (FServer == Server::Postgres)
            Psql("create role " + FName + " login password '" + password + "'");
        else
            MariaSql("create user " + Who() + " identified by '" + password +
                     "';\ngrant all privileges on *.* to " + Who());
    }
    ~TServerLogin() {
        try {
            EndConnections();
            if (FServer == Server::Postgres)
                Psql("drop role if exists " + FName);
            else
                MariaSql("drop user if exists " + Who());
        } catch (const std::exception&) {
            // Clean-up only: the server goes with the test run.
        }
    }
    const std::string& Name() const { return FName; }
    void SetPassword(const std::string& password) const {
        if (FServer == Server::Postgres)
            Psql("alter role " + FName + " password '" + password + "'");
        else
            MariaSql("alter user " + Who() + " identified by '" + password + "'");
    }
    // Ends every connection of the login, as a server restart would.
    void EndConnections() const {
        if (FServer == Server::Postgres) {
            Psql("select count(pg_terminate_backend(pid)) from pg_stat_activity where usename = '" + FName +
                 "'");
            return;
        }
        const std::string ids = MariaSql(
            "select group_concat(id) from information_schema.processlist where user = '" + FName + "'");
        std::stringstream list(ids);
        for (std::string id; std::getline(list, id, ',');)
            if (!id.empty() && id != "NULL") MariaSql("kill " + id);
    }

private:
    std::string Who() const { return "'" + FName + "'@'127.0.0.1'"; }
    Server FServer;
    std::string FName;
};

// A reconnect (the server ended the connection) asks nobody while the kept password
// still works, and asks again only once the server refuses it.
TEST_P(LoginOnServer, AReconnectUsesTheKeptLoginAndAsksOnlyWhenTheServerRefusesIt) {
    const TServerLogin login(GetParam(), ProcessUniqueName("vx_keep"), "first-Pw1");
    session.SetTrustedFor(std::chrono::milliseconds(0)); // a kept connection is checked each time
    recorder.answers = {{true, "first-Pw1", login.Name()}};
    query->ExecSQL();
    ASSERT_EQ(recorder.asked.size(), 1u);

    login.EndConnections();
    EXPECT_NO_THROW(query->ExecSQL());
    EXPECT_EQ(recorder.asked.size(), 1u) << "asked again although the kept password works";
    EXPECT_TRUE(session.IsConnected(Dsn()));

    login.SetPassword("second-Pw2");
    login.EndConnections();
    recorder.answers = {{true, "second-Pw2", login.Name()}};
    EXPECT_NO_THROW(query->ExecSQL());
    EXPECT_EQ(recorder.asked.size(), 2u) << "the refused password was not asked for again";

    // The new one is kept in turn.
    login.EndConnections();
    EXPECT_NO_THROW(query->ExecSQL());
    EXPECT_EQ(recorder.asked.size(), 2u);
}

// The driver is registered with CommLog=1 (as Debian registers it) and the data source
// asks for its logs too. Connecting with the same data source and password without
// switching logging off writes the password into files under /tmp; the session's
// connection does not.
TEST_F(LoginPg, PasswordNeverReachesTheDriversLogFiles) {
    const std::string token = setup->PasswordMark;
    auto since = fs::file_time_type::clock::now() - std::chrono::seconds(1);

    recorder.answers = {{true, setup->LoginPassword}};
    query->ExecSQL();
    query->SQL().Clear();
    query->SQL().Add("select 'some statement'");
    query->ExecSQL();
    EXPECT_EQ(FilesContaining("/tmp", token, since), std::vector<std::string>{});

    // Control: the hazard is real, so the check above can fail.
    TOdbcApi api("libodbc.so.2", "libodbcinst.so.2");
    TOdbcHandle environment(api, SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    api.SetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    {
        TOdbcConnection logged(api, environment.Get(),
                               "DSN=" + setup->PgLoginDsn + ";UID=" + setup->LoginRole +
                                   ";PWD=" + QuoteConnectionValue(setup->LoginPassword) + ";");
        EXPECT_FALSE(logged.Execute("select 1").has_value());
    }
    std::vector<std::string> leaked = FilesContaining("/tmp", token, since);
    for (const std::string& file : leaked) fs::remove(file); // the control's own leak
    EXPECT_FALSE(leaked.empty()) << "the driver did not log: the check proves nothing";
}

// Drives the real dialog while it lives: a timer finds the active modal widget, notes
// what it shows, fills it and accepts (or rejects) it.
class TDialogDriver {
public:
    TDialogDriver(std::string userName, std::string password, bool accept)
        : FUserName(std::move(userName)), FPassword(std::move(password)), FAccept(accept),
          FWatch([this](QWidget& modal) { return Answer(modal); }) {}
    bool found = false;
    std::string seenUser;
    bool centred = false;
    bool hidden = false;
    std::string where;

private:
    bool Answer(QWidget& modal) {
        found = true;
        auto* user = modal.findChild<QLineEdit*>("UserName");
        auto* pass = modal.findChild<QLineEdit*>("Password");
        if (user && pass) {
            seenUser = user->text().toStdString();
            hidden = pass->echoMode() == QLineEdit::Password;
            QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            centred = (modal.frameGeometry().center() - screen.center()).manhattanLength() <= 2;
            where = "dialog " + std::to_string(modal.geometry().x()) + "," +
                    std::to_string(modal.geometry().y()) + " " + std::to_string(modal.geometry().width()) +
                    "x" + std::to_string(modal.geometry().height()) + " on screen " +
                    std::to_string(screen.width()) + "x" + std::to_string(screen.height());
            user->setText(QString::fromStdString(FUserName));
            pass->setText(QString::fromStdString(FPassword));
        }
        QMetaObject::invokeMethod(&modal, FAccept ? "accept" : "reject", Qt::QueuedConnection);
        return true;
    }
    std::string FUserName, FPassword;
    bool FAccept;
    ModalWatch FWatch; // last: it calls Answer, which reads the members above
};

QApplication& App() {
    static int argc = 1;
    static char name[] = "db_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(LoginDialog, RealDialogFillsUserAndReturnsThePassword) {
    App();
    TLoginDialog dialog;
    {
        TDialogDriver driver("alice", "s3cret}", true);
        std::string user = "bob";
        TSecret password;
        EXPECT_TRUE(dialog.Login("Sales", user, password));
        EXPECT_TRUE(driver.found);
        EXPECT_EQ(driver.seenUser, "bob");
        EXPECT_TRUE(driver.centred) << driver.where;
        EXPECT_TRUE(driver.hidden);
        EXPECT_EQ(user, "alice");
        EXPECT_EQ(password.View(), "s3cret}");
    }
    {
        TDialogDriver driver("carol", "x", false);
        std::string user = "bob";
        TSecret password;
        EXPECT_FALSE(dialog.Login("Sales", user, password));
        EXPECT_TRUE(driver.found);
        EXPECT_EQ(user, "bob");
        EXPECT_EQ(password.View(), "");
    }
}

TEST_P(LoginOnServer, RealDialogAsksForThePasswordOfTheDataSourcesUser) {
    App();
    TLoginDialog dialog;
    session.SetLoginPresenter(&dialog);
    TDialogDriver driver(User(), setup->LoginPassword, true);
    EXPECT_NO_THROW(query->ExecSQL());
    EXPECT_TRUE(driver.found);
    EXPECT_EQ(driver.seenUser, User());
    EXPECT_TRUE(session.IsConnected(Dsn()));
}

INSTANTIATE_TEST_SUITE_P(Servers, LoginOnServer, ::testing::Values(Server::Postgres, Server::MariaDb),
                         ServerName);

} // namespace
