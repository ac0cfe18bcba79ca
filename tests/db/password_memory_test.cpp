// After a login through the real dialog, connecting and disconnecting, no copy of the
// password made by Qt's strings is left in the process's memory: a child process logs
// in, disconnects and waits while the test takes its core with gcore, then searches the
// core for the password. The password is made only after the child was forked and
// reaches it through a pipe, one key press at a time, as a user types it.
//
// UTF-16 copies can only be Qt's strings (the dialog's and ours): none may be left. UTF-8
// copies are listed but not failed on: the driver manager (its parsed attribute list) and
// psqlODBC (the connection string it rebuilds, its own copy) keep or free theirs without
// wiping, and a freed block cannot be told apart by its owner. Ours are TSecrets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "db/login_dialog.h"
#include "db/session.h"
#include "db_test_setup.h"

namespace fs = std::filesystem;

namespace {

// Each place needle occurs, with the printable bytes around it (which says whose copy it is).
std::vector<std::string> Occurrences(const std::string& haystack, const std::string& needle) {
    std::vector<std::string> found;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        const size_t from = at < 48 ? 0 : at - 48;
        std::string context;
        for (char c : haystack.substr(from, needle.size() + 96))
            context += (c >= 32 && c < 127) ? c : '.';
        found.push_back(context);
    }
    return found;
}

std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The child: types the password it reads from `in` into the real dialog, connects,
// disconnects, then tells `out` and waits for `in` to close.
[[noreturn]] void LoginChild(int in, int out, const std::string& dsn) {
    char typed[128] = {};
    ssize_t length = read(in, typed, sizeof typed - 1);
    int status = 1;
    {
        static int argc = 1;
        static char name[] = "password_child";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv); // lives until _exit
        TLoginDialog dialog;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            timer.stop();
            auto* edit = modal->findChild<QLineEdit*>("Password");
            for (ssize_t i = 0; edit && i < length; ++i) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(typed[i])));
                QApplication::sendEvent(edit, &press);
            }
            explicit_bzero(typed, sizeof typed);
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        timer.start(20);
        try {
            TSession session(TEngineLibraries{}, &dialog);
            session.Execute(dsn, "select 1");
            status = session.IsConnected(dsn) ? 0 : 2;
        } catch (...) {
            status = 3;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    char ready = static_cast<char>(status);
    (void)!write(out, &ready, 1);
    (void)!read(in, typed, 1); // returns when the test closes its end
    _exit(0);
}

TEST(PasswordMemory, NoCopyIsLeftAfterTheDialogsLoginAndDisconnect) {
    const TDbTestSetup& setup = DbTestSetup();
    if (!setup.HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
    if (std::system("command -v gcore >/dev/null 2>&1") != 0) GTEST_SKIP() << "gcore (gdb) is not installed";

    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        LoginChild(toChild[0], fromChild[1], setup.PgLoginDsn);
    }
    close(toChild[0]);
    close(fromChild[1]);

    std::random_device device;
    std::string password = "pw";
    for (int i = 0; i < 78; ++i)
        password += "0123456789abcdef"[device() % 16];
    Psql("alter role " + setup.LoginRole + " password '" + password + "'");
    ASSERT_EQ(write(toChild[1], password.data(), password.size()), static_cast<ssize_t>(password.size()));

    char status = -1;
    ASSERT_EQ(read(fromChild[0], &status, 1), 1);
    const std::string core = setup.Dir + "/child.core";
    const int dumped =
        std::system(("gcore -o " + setup.Dir + "/child " + std::to_string(child) + " >/dev/null 2>&1 && mv " +
                     setup.Dir + "/child." + std::to_string(child) + " " + core)
                        .c_str());
    close(toChild[1]);
    close(fromChild[0]);
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    Psql("alter role " + setup.LoginRole + " password '" + setup.LoginPassword + "'");

    ASSERT_EQ(status, 0) << "the child did not connect";
    ASSERT_EQ(dumped, 0) << "gcore failed";
    std::ifstream in(core, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(core);
    ASSERT_GT(bytes.str().size(), 1u << 20);
    // Freeing a block overwrites its first 16 bytes: the tail finds freed copies too.
    const std::string tail = password.substr(password.size() - 40);
    EXPECT_EQ(Occurrences(bytes.str(), Utf16(tail)), std::vector<std::string>{}) << "UTF-16 copies";
    std::string driverCopies;
    for (const std::string& context : Occurrences(bytes.str(), tail))
        driverCopies += context + "\n";
    RecordProperty("utf8_copies", driverCopies);
}

} // namespace
