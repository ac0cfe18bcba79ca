#include "terminal_login.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/scope_exit.h"
#include "db/db_errors.h"

const char* const kPasswordVariable = "VEXTAL_PASSWORD";

namespace {

// A file descriptor closed when it goes out of scope.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0) close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

bool TTerminalLogin::Login(const std::string& databaseName, std::string& userName, TSecret& password) {
    password.Wipe();
    if (FPasswordFile) return ReadPasswordFile(password);
    if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
        password.Append(fromEnvironment);
        return true;
    }
    return AskTerminal(databaseName, userName, password);
}

bool TTerminalLogin::ReadPasswordFile(TSecret& password) const {
    const std::string& path = *FPasswordFile;
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        throw EDatabaseError("Cannot read the password file '" + path + "': " + std::strerror(errno));
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        throw EDatabaseError("Cannot read the password file '" + path + "': " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw EDatabaseError("The password file '" + path + "' is not a regular file");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw EDatabaseError("The password file '" + path +
                             "' can be read by others than its owner; it is not used (chmod 600 it)");
    // Byte by byte into the secret: no copy of the password is left in a buffer of ours.
    char c = 0;
    for (;;) {
        const ssize_t n = read(file.Get(), &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw EDatabaseError("Cannot read the password file '" + path + "': " + std::strerror(errno));
        if (n == 0 || c == '\n') break;
        password.Append(c);
    }
    WipeBytes(&c, 1);
    // A line ended CR LF keeps no CR in the password.
    if (!password.Empty() && password.View().back() == '\r') {
        TSecret trimmed(password.View().substr(0, password.Size() - 1));
        password = std::move(trimmed);
    }
    return true;
}

bool TTerminalLogin::AskTerminal(const std::string& databaseName, const std::string& userName,
                                 TSecret& password) {
    const TFileDescriptor tty(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (tty.Get() < 0) return false; // no terminal to ask
    termios saved{};
    if (tcgetattr(tty.Get(), &saved) != 0) return false;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    silent.c_lflag |= ECHONL;
    // Echo goes off before the question shows: an answer typed the moment it shows must
    // not appear, nor be thrown away.
    if (tcsetattr(tty.Get(), TCSANOW, &silent) != 0) return false;
    FAsking = true;
    const ScopeExit restore([&] {
        tcsetattr(tty.Get(), TCSANOW, &saved);
        FAsking = false;
    });
    WriteAll(tty.Get(), "\r\033[KPassword for " + (userName.empty() ? std::string() : userName + " on ") +
                            databaseName + ": ");
    char c = 0;
    for (;;) {
        // Polled, so that a cancelled run does not wait for an answer.
        pollfd ready{tty.Get(), POLLIN, 0};
        const int polled = poll(&ready, 1, 200);
        if (FCancelled) {
            password.Wipe();
            WriteAll(tty.Get(), "\n");
            return false;
        }
        if (polled <= 0) continue;
        const ssize_t n = read(tty.Get(), &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the terminal went away: what was typed is all there is
        if (c == '\n' || c == '\r') break;
        password.Append(c);
    }
    WipeBytes(&c, 1);
    return true;
}
