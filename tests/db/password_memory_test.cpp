// After a login through the real dialog, connecting and disconnecting, no copy of the
// password made by Qt's strings is left in the process's memory: a child process logs
// in, disconnects and waits while the test takes its core with gcore, then searches the
// core for the password. The password is made only after the child was forked and
// reaches it through a pipe, one key press at a time, as a user types it.
//
// UTF-16 copies can only be Qt's strings (the dialog's and ours): none may be left. UTF-8
// copies are listed but not failed on, except the connection string the session made:
// the driver manager (its parsed attribute list) and psqlODBC (the connection string it
// rebuilds, its own copy) keep or free theirs without wiping, and a bare freed copy
// cannot be told apart by its owner. Ours are TSecrets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "db/login_dialog.h"
#include "db/session.h"
#include "db_test_setup.h"
#include "modal_watch.h"

namespace fs = std::filesystem;

namespace {

// Each place needle occurs, with the printable bytes around it (which says whose copy it is).
std::vector<std::string> Occurrences(const std::string& haystack, const std::string& needle) {
    std::vector<std::string> found;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        const size_t from = at < 48 ? 0 : at - 48;
        std::string context;
        for (char c : haystack.substr(from, needle.size() + 96)) context += (c >= 32 && c < 127) ? c : '.';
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

// Reads the password from in, types it into the real dialog key by key, and wipes what
// it read; returns whether the dialog was accepted.
bool TypeIntoDialog(int in, const std::function<bool()>& login) {
    char typed[128] = {};
    const ssize_t length = read(in, typed, sizeof typed - 1);
    const ModalWatch watch([&](QWidget& modal) {
        auto* edit = modal.findChild<QLineEdit*>("Password");
        for (ssize_t i = 0; edit && i < length; ++i) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(typed[i])));
            QApplication::sendEvent(edit, &press);
        }
        explicit_bzero(typed, sizeof typed);
        QMetaObject::invokeMethod(&modal, "accept", Qt::QueuedConnection);
        return true;
    });
    const bool ok = login();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// The child, in two stages, each ended by a status byte to out and a byte back from in
// (meanwhile the test takes its core): the dialog alone, its answer then dropped; then
// a session that logs in through the dialog, connects and disconnects.
[[noreturn]] void LoginChild(int in, int out, const std::string& dsn) {
    static int argc = 1;
    static char name[] = "password_child";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv); // lives until _exit
    TLoginDialog dialog;
    char status = TypeIntoDialog(in,
                                 [&] {
                                     std::string user = "someone";
                                     TSecret password;
                                     return dialog.Login("db", user, password) && !password.Empty();
                                 })
                      ? 0
                      : 1;
    (void)!write(out, &status, 1);
    (void)!read(in, &status, 1);

    status = 2;
    TypeIntoDialog(in, [&] {
        try {
            TSession session(TEngineLibraries{}, &dialog);
            session.Execute(dsn, "select 1");
            if (session.IsConnected(dsn)) status = 0;
        } catch (...) {
        }
        return true;
    });
    (void)!write(out, &status, 1);
    (void)!read(in, &status, 1); // returns when the test closes its end
    _exit(0);
}

// The core of process pid.
std::string Core(pid_t pid, const std::string& dir) {
    const std::string prefix = dir + "/child";
    const std::string file = prefix + "." + std::to_string(pid);
    if (std::system(("gcore -o " + prefix + " " + std::to_string(pid) + " >/dev/null 2>&1").c_str()) != 0)
        return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(file);
    return bytes.str();
}

TEST(PasswordMemory, NoCopyIsLeftAfterTheDialogsLoginAndDisconnect) {
    const TDbTestSetup& setup = DbTestSetup();
    if (!setup.HasPostgres) GTEST_SKIP() << "PGHOST is not set: no PostgreSQL cluster to test on";
    if (std::system("command -v gcore >/dev/null 2>&1") != 0) GTEST_SKIP() << "gcore (gdb) is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer maps terabytes of shadow memory and keeps freed blocks in its
    // quarantine: the core would be tens of gigabytes and not the heap the program has.
    GTEST_SKIP() << "not under AddressSanitizer: its core is the sanitizer's memory, too large to search";
#endif
    // The child must start from a process no other test has used: ctest runs each test
    // in a process of its own. After other tests, the Qt application they made leaves an
    // 8-bit copy on the child's stack that this test does not account for.
    if (QApplication::instance())
        GTEST_SKIP() << "run on its own (as ctest does): an earlier test made the Qt application";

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
    for (int i = 0; i < 78; ++i) password += "0123456789abcdef"[device() % 16];
    Psql("alter role " + setup.LoginRole + " password '" + password + "'");
    // Freeing a block overwrites its first 16 bytes: the tail finds freed copies too.
    const std::string tail = password.substr(password.size() - 40);

    std::string cores[2];
    char status[2] = {-1, -1};
    for (int stage = 0; stage < 2; ++stage) {
        if (write(toChild[1], password.data(), password.size()) != static_cast<ssize_t>(password.size()) ||
            read(fromChild[0], &status[stage], 1) != 1)
            break;
        cores[stage] = Core(child, setup.Dir);
        (void)!write(toChild[1], "", 1);
    }
    close(toChild[1]);
    close(fromChild[0]);
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    Psql("alter role " + setup.LoginRole + " password '" + setup.LoginPassword + "'");

    ASSERT_EQ(status[0], 0) << "the dialog did not return the password";
    ASSERT_EQ(status[1], 0) << "the child did not connect";
    ASSERT_GT(cores[0].size(), 1u << 20) << "gcore failed";
    ASSERT_GT(cores[1].size(), 1u << 20) << "gcore failed";

    // Only the dialog and Qt have seen the password: no copy at all.
    EXPECT_EQ(Occurrences(cores[0], tail), std::vector<std::string>{}) << "UTF-8 copies";
    EXPECT_EQ(Occurrences(cores[0], Utf16(tail)), std::vector<std::string>{}) << "UTF-16 copies";

    // Connected and disconnected: no UTF-16 copy, and not the connection string the
    // session made (the driver manager's parsed copy and the driver's rebuilt one look
    // different); the others are listed.
    EXPECT_EQ(Occurrences(cores[1], Utf16(tail)), std::vector<std::string>{}) << "UTF-16 copies";
    EXPECT_EQ(Occurrences(cores[1], "PWD=" + password + ";CommLog=0;Debug=0"), std::vector<std::string>{});
    std::string driverCopies;
    for (const std::string& context : Occurrences(cores[1], tail)) driverCopies += context + "\n";
    RecordProperty("utf8_copies", driverCopies);
}

} // namespace
