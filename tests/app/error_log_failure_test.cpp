// The error log when things around it go wrong: another instance creating or writing it
// at the same moment, a full disk, a log that cannot be written, and report text that
// would damage the log. Children are forked where a second process or a process-wide
// limit is needed.
#include "error_log.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "db/db_errors.h"
#include "test_support.h"
#include "vcl/exception.h"

// The test program is linked with open() wrapped (see CMakeLists.txt), so the log's own
// open calls pass through here. Armed with a path, the first open of that path that may
// create it finds another writer's record already there: the other instance created
// the log and wrote to it a moment earlier.
namespace {
std::optional<std::string> gCreationRaceTarget;
const std::string kOtherInstancesRecord = "03/14/01 10:22:04:/other/instance.sql:Their report\r\n";
} // namespace

extern "C" int __real_open(const char* path, int flags,
                           ...); // NOLINT(bugprone-reserved-identifier): the linker's name
extern "C" int __wrap_open(const char* path, int flags, ...) { // NOLINT(bugprone-reserved-identifier)
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if ((flags & O_CREAT) && gCreationRaceTarget && *gCreationRaceTarget == path) {
        gCreationRaceTarget.reset();
        WriteBytes(path, kOtherInstancesRecord);
    }
    return __real_open(path, flags, mode);
}

namespace {

constexpr const char* kScript = "/sql/upd.sql";

// What WriteErrorLogFile raised: code 0 when it returned normally.
struct Raised {
    int Code = 0;
    std::string Message;
};

class ErrorLogFailure : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string log = ErrorLogPath(dir.Path());
    SteppingClock clock{Moment(2001, 3, 14, 10, 22, 5)};

    Raised Write(const std::string& path, const std::string& script, const std::exception& e,
                 std::chrono::milliseconds lockWait = kErrorLogLockWait) {
        try {
            WriteErrorLogFile(path, script, e, clock, lockWait);
        } catch (const EUnloggedError& error) {
            return {error.ErrorCode, error.Message()};
        }
        return {};
    }
};

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d)) ++n;
        ::closedir(d);
    }
    return n;
}

EDBEngineError EngineError(std::vector<TDBError> entries) {
    return EDBEngineError("General SQL error.", std::move(entries));
}

TEST_F(ErrorLogFailure, CreatingTheLogKeepsWhatAnotherInstanceWroteMeanwhile) {
    ASSERT_FALSE(Exists(log));
    gCreationRaceTarget = log;
    Raised raised = Write(log, kScript, Exception("Our report"));
    gCreationRaceTarget.reset();
    EXPECT_EQ(raised.Code, 0) << raised.Message;
    EXPECT_EQ(ReadBytes(log), kOtherInstancesRecord + "03/14/01 10:22:05:/sql/upd.sql:Our report\r\n");
}

// Another instance holds the log while it writes: a report waits for it, a while.
TEST_F(ErrorLogFailure, AWriterWaitsForAnotherAWhile) {
    struct Case {
        const char* name;
        int holdMs; // -1: until the report has given up
        std::chrono::milliseconds wait;
        std::string log;     // what the log holds afterwards
        std::string message; // what the report raised, empty if nothing
    };
    const Case cases[] = {
        {"held briefly", 150, kErrorLogLockWait, "theirs\r\n03/14/01 10:22:05:/sql/upd.sql:ours\r\n", ""},
        {"held longer than the wait", -1, std::chrono::milliseconds(200), "theirs\r\n",
         "/sql/upd.sql: ours\n\nThe error could not be written to the log " + log +
             ": I/O error 103: File not open (Locked by another program)"},
    };
    for (const Case& c : cases) {
        WriteBytes(log, "theirs\r\n");
        SteppingClock fixed{Moment(2001, 3, 14, 10, 22, 5)};
        Raised raised;
        {
            LockHolder other(log, c.holdMs);
            ASSERT_TRUE(other.Holding()) << c.name;
            try {
                WriteErrorLogFile(log, kScript, Exception("ours"), fixed, c.wait);
            } catch (const EUnloggedError& error) {
                raised = {error.ErrorCode, error.Message()};
            }
        }
        EXPECT_EQ(raised.Message, c.message) << c.name;
        EXPECT_EQ(raised.Code, c.message.empty() ? 0 : kIoFileNotOpen) << c.name;
        EXPECT_EQ(ReadBytes(log), c.log) << c.name;
    }
}

// Two processes report at once, each in a tight loop: every report of both is in the
// log, whole, on its own line, each process's in its own order.
TEST_F(ErrorLogFailure, TwoProcessesAppendingAtOnceLoseAndMixNothing) {
    constexpr int kReports = 300;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* name : {"/run/a.sql", "/run/b.sql"}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // both begin when the parent closes the pipe
            int result = 0;
            try {
                for (int i = 0; i < kReports; ++i)
                    WriteErrorLogFile(log, name, Exception("report " + std::to_string(i)), clock);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", name, e.what());
                result = 1;
            }
            ::_exit(result);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }

    const std::string text = ReadBytes(log);
    ASSERT_TRUE(text.ends_with("\r\n"));
    const std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d:/run/([ab])\.sql:report (\d+))");
    int next[2] = {0, 0};
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        const std::string one = text.substr(at, end - at);
        at = end + 2;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(one, m, line)) << "not a whole record: " << one;
        int& expected = next[m[1] == "a" ? 0 : 1];
        ASSERT_EQ(std::stoi(m[2]), expected) << one;
        ++expected;
    }
    EXPECT_EQ(next[0], kReports);
    EXPECT_EQ(next[1], kReports);
}

// The disk fills up part-way through a report of many lines: the report is taken back
// whole, so the log still ends with a complete line, and the error is raised. The child
// runs under the limit and checks the log itself (a mount is only visible in there);
// its exit code says what went wrong.
TEST_F(ErrorLogFailure, AReportThatDoesNotFitIsTakenBack) {
    enum Result { kOk, kNoError, kWrongCode, kTorn, kLeftOpen, kCannotMount = 77 };
    struct Case {
        const char* name;
        int code;                                            // the I/O error the report must raise
        std::function<bool(const std::string& place)> limit; // false: not possible here
        size_t earlierBytes;                                 // how much of the space earlier reports take
    };
    const Case cases[] = {
        {"file-size limit", EFBIG,
         [](const std::string&) {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{300, 300};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         200},
        {"small filesystem", ENOSPC,
         [](const std::string& place) {
             // A 16 KiB tmpfs in a mount namespace of the child's own.
             return ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=16k") == 0;
         },
         16384 - 200},
    };
    std::vector<TDBError> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({1, i, "entry text that fills the log"});
    const EDBEngineError error = EngineError(entries);

    for (const Case& c : cases) {
        const std::string place = dir.File(c.name);
        ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
        const std::string path = ErrorLogPath(place);
        int status = RunInChild([&] {
            if (!c.limit(place)) return int(kCannotMount);
            std::string earlier;
            while (earlier.size() + 20 <= c.earlierBytes) earlier += "earlier report 0000\r\n";
            WriteBytes(path, earlier);
            if (ReadBytes(path) != earlier) return int(kCannotMount);
            const int openBefore = OpenDescriptors();
            try {
                WriteErrorLogFile(path, kScript, error, clock);
            } catch (const EInOutError& e) {
                if (e.ErrorCode != c.code) return int(kWrongCode);
                if (ReadBytes(path) != earlier) return int(kTorn);
                if (OpenDescriptors() != openBefore) return int(kLeftOpen);
                return int(kOk);
            }
            return int(kNoError);
        });
        if (status == kCannotMount) {
            std::printf("[  SKIPPED ] %s: cannot set up the limit here (mounting needs root "
                        "and mount namespaces)\n",
                        c.name);
            continue;
        }
        EXPECT_EQ(status, kOk) << c.name << ": 1 no error raised, 2 wrong code, "
                               << "3 the log does not end with the earlier reports, "
                               << "4 the log was left open";
    }
}

// Whatever keeps the log from being written, the caller learns the code, the system's
// reason, and the report that went unrecorded; the log is left as it was.
TEST_F(ErrorLogFailure, AnUnwritableLogSaysWhyAndCarriesTheReport) {
    const bool root = ::geteuid() == 0;
    // Root ignores permission bits, so root's read-only file or folder is immutable.
    auto readOnly = [root](const std::string& path) {
        const std::string command = "chattr +i '" + path + "' 2>/dev/null";
        return root ? std::system(command.c_str()) == 0 : ::chmod(path.c_str(), 0555) == 0;
    };
    auto writable = [root](const std::string& path) {
        if (root) (void)!std::system(("chattr -i '" + path + "' 2>/dev/null").c_str());
        ::chmod(path.c_str(), 0755);
    };
    const std::string denied = root ? "Operation not permitted" : "Permission denied";
    struct Case {
        const char* name;
        std::string start;                                 // the start directory
        std::function<bool(const std::string& log)> setUp; // false: not possible here
        std::string reason;
    };
    const Case cases[] = {
        {"a directory named like the log", dir.File("d1"),
         [](const std::string& log) { return ::mkdir(log.c_str(), 0755) == 0; }, "Is a directory"},
        {"start directory removed", dir.File("gone"), [](const std::string&) { return true; },
         "No such file or directory"},
        // Writing into a pipe nobody reads would block the program for good.
        {"a FIFO named like the log", dir.File("d4"),
         [](const std::string& log) { return ::mkfifo(log.c_str(), 0644) == 0; }, "Illegal seek"},
        {"read-only log", dir.File("d2"),
         [&](const std::string& log) {
             WriteBytes(log, "old\r\n");
             return readOnly(log);
         },
         denied},
        {"read-only folder without a log", dir.File("d3"),
         [&](const std::string& log) { return readOnly(log.substr(0, log.rfind('/'))); }, denied},
    };
    for (const Case& c : cases) {
        if (c.name != std::string("start directory removed")) {
            ASSERT_EQ(::mkdir(c.start.c_str(), 0755), 0);
        }
        const std::string path = ErrorLogPath(c.start);
        if (!c.setUp(path)) {
            std::printf("[  SKIPPED ] %s: cannot make it here\n", c.name);
            continue;
        }
        auto contents = [&] { return IsRegularFile(path) ? ReadBytes(path) : "(no file)"; };
        const std::string before = contents();
        Raised raised = Write(path, kScript, Exception("Message text"));
        const std::string after = contents();
        writable(path);
        writable(c.start);
        EXPECT_EQ(raised.Code, kIoFileNotOpen) << c.name;
        EXPECT_EQ(raised.Message, "/sql/upd.sql: Message text\n\nThe error could not be written "
                                  "to the log " +
                                      path + ": I/O error 103: File not open (" + c.reason + ")")
            << c.name;
        EXPECT_EQ(after, before) << c.name;
    }
}

// A Ctrl+Z inside a report would let the next report cut the log there: it is written
// visibly instead, and the next report follows on its own line.
TEST_F(ErrorLogFailure, ACtrlZInAReportIsWrittenVisibly) {
    struct Case {
        const char* name;
        std::string script;
        std::function<void()> raise;
        std::string line; // after "<time>:"
    };
    const Case cases[] = {
        {"in a message", "s", [] { throw Exception("echo \x1A end"); }, "s:echo ^Z end"},
        {"in an engine entry", "s",
         [] {
             throw EngineError({{1, 2,
                                 "a\x1A\x1A"
                                 "b"}});
         },
         "s:0\\EC:1\\NE:2\\MSG:a^Z^Zb"},
        {"in the script name", "/sql/\x1A.sql", [] { throw Exception("m"); }, "/sql/^Z.sql:m"},
    };
    for (const Case& c : cases) {
        ScratchDir fresh;
        const std::string path = ErrorLogPath(fresh.Path());
        SteppingClock fixed{Moment(2001, 3, 14, 10, 22, 5)};
        try {
            c.raise();
        } catch (const std::exception& e) {
            WriteErrorLogFile(path, c.script, e, fixed);
        }
        WriteErrorLogFile(path, "next", Exception("report"), fixed);
        EXPECT_EQ(ReadBytes(path), "03/14/01 10:22:05:" + c.line + "\r\n03/14/01 10:22:06:next:report\r\n")
            << c.name;
    }
}

} // namespace
