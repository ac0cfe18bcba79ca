// vextal-run: runs script files against a database from a terminal, a script or a CI
// pipeline, as the window's Run does: the same run, the same log.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/scope_exit.h"
#include "db/connection_string.h"
#include "db/query.h"
#include "error_log.h"
#include "run_options.h"
#include "run_report.h"
#include "script_run.h"
#include "terminal_login.h"
#include "vcl/date_time.h"
#include "vextal_version.h"

namespace {

// How long the server has to stop a cancelled script before its connection is cut.
constexpr std::chrono::seconds kCancelGrace{5};

// Why a file cannot be run at all, or "" when it can be opened for reading.
std::string Unreadable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat status {};
    const bool directory = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    close(fd);
    return directory ? "Is a directory" : "";
}

void Print(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// What the run prints as it goes. Scripts end on the run's thread; the progress is drawn
// by the main thread: one lock keeps their lines whole.
class TRunPrinter {
public:
    TRunPrinter(TRunOptions::TOutput output, bool terminal)
        : FOutput(output), FProgress(output == TRunOptions::TOutput::Text && terminal) {}

    bool ShowsProgress() const { return FProgress; }

    void Script(const TScriptResult& result) {
        const std::lock_guard lock(FMutex);
        ClearProgress();
        switch (FOutput) {
        case TRunOptions::TOutput::Json: Print(stdout, ScriptJson(result)); break;
        case TRunOptions::TOutput::Quiet:
            if (result.Status != TScriptStatus::Succeeded) Print(stdout, ScriptLine(result));
            break;
        case TRunOptions::TOutput::Text: Print(stdout, ScriptLine(result)); break;
        }
    }

    void Progress(const std::string& line) {
        const std::lock_guard lock(FMutex);
        if (!FProgress || TerminalLogin().Asking()) return;
        const std::string text = "\r\033[K" + line;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        FDrawn = true;
    }

    void Summary(const TRunSummary& summary) {
        const std::lock_guard lock(FMutex);
        ClearProgress();
        if (FOutput == TRunOptions::TOutput::Json)
            Print(stdout, SummaryJson(summary));
        else if (FProgress)
            Print(stdout, SummaryLine(summary)); // a person is watching
    }

private:
    void ClearProgress() {
        if (!FDrawn) return;
        std::fputs("\r\033[K", stdout);
        FDrawn = false;
    }

    const TRunOptions::TOutput FOutput;
    const bool FProgress;
    std::mutex FMutex;
    bool FDrawn = false;
};

int Usage(const std::string& message) {
    std::fprintf(stderr, "vextal-run: %s\nTry 'vextal-run --help' for more information.\n", message.c_str());
    return 2;
}

int Run(const TRunOptions& options) {
    // A command line is there for every user of the machine to read (ps, /proc).
    struct stat database {};
    if (stat(options.Database.c_str(), &database) != 0 && HasPasswordAttribute(options.Database))
        return Usage("the connection string holds a password, which every user of this machine could read "
                     "on the command line; use a data source that names the user, and give its password "
                     "with --password-file, " +
                     std::string(kPasswordVariable) + " or at the terminal's prompt");
    for (const std::string& path : options.Files)
        if (const std::string why = Unreadable(path); !why.empty())
            return Usage(std::string("cannot open '").append(path).append("': ").append(why));

    // The signals that end a run are taken as events by the main thread alone: blocked
    // before any thread starts, so every thread inherits the mask.
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, s);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const int signals = signalfd(-1, &ending, SFD_CLOEXEC);
    const int done = eventfd(0, EFD_CLOEXEC);
    const ScopeExit closeFds([&] {
        close(signals);
        close(done);
    });
    // A reader that went away (| head) must not kill the run in the middle of a script.
    std::signal(SIGPIPE, SIG_IGN);

    TerminalLogin().SetPasswordFile(options.PasswordFile);
    const ComponentPtr<TQuery> owned(Create<TQuery>(nullptr));
    TQuery& query = *owned;
    query.SetDatabaseName(options.Database);
    TRunPrinter printer(options.Output, isatty(STDOUT_FILENO) != 0);

    const auto runStart = std::chrono::steady_clock::now();
    std::vector<TScriptResult> results(options.Files.size());
    std::vector<std::chrono::steady_clock::time_point> started(options.Files.size());
    TScriptRun run(query, options.Files, [&](const std::string& path, const std::exception& error) {
        WriteErrorLogFile(options.LogPath, path, error, SystemClock());
    });
    run.SetStopOnError(options.StopOnError);
    run.SetReportLoadFailures(true);
    const auto showProgress = [&](int current, bool cancelling) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - runStart);
        printer.Progress(ProgressLine(current, static_cast<int>(options.Files.size()),
                                      options.Files[static_cast<size_t>(current)], elapsed, cancelling));
    };
    run.SetEvents({[&](size_t i) {
                       results[i].Start = std::chrono::system_clock::now();
                       started[i] = std::chrono::steady_clock::now();
                       if (printer.ShowsProgress()) showProgress(static_cast<int>(i), false);
                   },
                   [&](size_t i, TScriptStatus status, const std::exception* error) {
                       TScriptResult& result = results[i];
                       result.Path = options.Files[i];
                       result.Status = status;
                       if (status == TScriptStatus::NotRun) {
                           result.Start = std::chrono::system_clock::now();
                       } else {
                           result.Duration = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - started[i]);
                       }
                       if (error) result.Errors = ReportedErrors(*error, [&] { return query.SQL().Text(); });
                       printer.Script(result);
                   }});

    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            run.Execute();
        } catch (...) {
            failure = std::current_exception();
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(done, &one, sizeof one);
    });

    int caught = 0; // the signal that cancelled the run
    bool aborted = false;
    std::chrono::steady_clock::time_point abortAt;
    for (;;) {
        pollfd events[2] = {{signals, POLLIN, 0}, {done, POLLIN, 0}};
        poll(events, 2, printer.ShowsProgress() || caught ? 250 : -1);
        if (events[1].revents) break;
        if (events[0].revents) {
            signalfd_siginfo info{};
            if (read(signals, &info, sizeof info) == sizeof info) {
                const int sig = static_cast<int>(info.ssi_signo);
                if (caught) {
                    // Asked twice: end at once, as the signal does by default.
                    std::signal(sig, SIG_DFL);
                    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
                    raise(sig);
                }
                caught = sig;
                abortAt = std::chrono::steady_clock::now() + kCancelGrace;
            }
        }
        if (caught) {
            TerminalLogin().Cancel();
            run.Cancel(); // repeated until the request has taken it
            if (!aborted && std::chrono::steady_clock::now() >= abortAt) {
                run.Abort();
                aborted = true;
            }
        }
        if (printer.ShowsProgress() && run.Current() >= 0) showProgress(run.Current(), caught != 0);
    }
    worker.join();
    // From here on a signal acts as it does by default: nothing is left to cancel.
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);

    TRunSummary summary;
    summary.Files = static_cast<int>(options.Files.size());
    summary.LogPath = options.LogPath;
    summary.Duration =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - runStart);
    for (const TScriptResult& result : results) {
        if (result.Path.empty()) continue; // never reached: the run ended on an error
        switch (result.Status) {
        case TScriptStatus::Succeeded: ++summary.Succeeded; break;
        case TScriptStatus::Failed: ++summary.Failed; break;
        case TScriptStatus::Cancelled: ++summary.Cancelled; break;
        case TScriptStatus::NotRun: ++summary.NotRun; break;
        }
    }
    summary.ExitStatus = caught ? 128 + caught : run.Failed() || failure ? 1 : 0;
    printer.Summary(summary);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vextal-run: %s\n", MessageOf(e).c_str());
        }
    }
    return summary.ExitStatus;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const TRunOptions options = ParseRunOptions(std::vector<std::string>(argv, argv + argc));
        if (options.Help) {
            std::fputs(RunUsageText().c_str(), stdout);
            return 0;
        }
        if (options.Version) {
            std::printf("vextal-run %s\n", kVersionInfo.ProductVersion);
            return 0;
        }
        return Run(options);
    } catch (const ERunUsage& e) {
        return Usage(e.Message());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vextal-run: %s\n", MessageOf(e).c_str());
        return 1;
    }
}
