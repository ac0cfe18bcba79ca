#pragma once
// TScriptRun: one run of script files against one database through a query. Each file,
// in the given order, is loaded whole and sent as one request; a script's failure is
// reported and the run goes on. A cancel stops the request that is running at the engine,
// and no later script starts; each script the run did not start is reported too, so the
// report alone tells what ran.
//
// Execute runs on a thread of its own while the GUI stays live; Cancel and the progress
// accessors are for the GUI thread meanwhile. The query is used by Execute alone.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQuery;
class TSession;

// Reports one script's failure: the script's path and the exception. May throw (the log
// cannot be written), which ends the run.
using TScriptFailureReport = std::function<void(const std::string& path, const std::exception& error)>;

// The message of the report for a script that a cancel kept from starting.
extern const char* const kScriptNotRunText;
// The message of the report for a script not started because one before it failed and
// the run stops at the first failure.
extern const char* const kScriptNotRunAfterFailureText;
// The message of the report for a script whose server did not stop it when cancelled.
extern const char* const kScriptAbortedText;

// How a script's turn ended.
enum class TScriptStatus {
    Succeeded,
    Failed,
    Cancelled, // failed after the run was cancelled: the engine stopped it
    NotRun,    // never started (cancelled run, or stopped at an earlier failure)
};

// Told on Execute's thread when a script's turn begins and when it has ended (after its
// report): error is the reported exception, nullptr on success. Both may be empty.
struct TScriptEvents {
    std::function<void(size_t index)> Started;
    std::function<void(size_t index, TScriptStatus status, const std::exception* error)> Finished;
};

class TScriptRun {
public:
    TScriptRun(TQuery& query, std::vector<std::string> files, TScriptFailureReport report);

    void SetEvents(TScriptEvents events) { FEvents = std::move(events); }
    // Off by default: a failure is reported and the run goes on. On: the scripts after
    // the first failure are reported as not run.
    void SetStopOnError(bool stop) { FStopOnError = stop; }
    // Off by default: a file that cannot be loaded ends the run with its exception. On: it
    // is reported as that script's failure, like an engine's error.
    void SetReportLoadFailures(bool report) { FReportLoadFailures = report; }

    // Runs the files. A file that cannot be loaded, and a report that throws, end the run:
    // the exception passes on, and the files after it are not run (nor reported).
    void Execute();
    // Safe from any thread, any number of times: no further script starts, and the
    // request that is running is asked to stop (call it again until Execute returns: a
    // request that was just being sent may miss one).
    void Cancel();
    // For a cancel the engine has not honoured in time: cuts the running request's
    // connection (TSession::Abort); the script is reported as kScriptAbortedText. Safe
    // from any thread.
    void Abort();

    const std::vector<std::string>& Files() const { return FFiles; }
    // The index of the script being run (loaded or executed), -1 before the first.
    int Current() const { return FCurrent; }
    bool Cancelled() const { return FCancelled; }
    // True once any script failed or was reported as not run.
    bool Failed() const { return FFailed; }

private:
    void ReportNotRun(size_t from, const char* why);
    void ReportFailure(size_t index, TScriptStatus status, const std::exception& error);
    // Calls call on the query's session from a thread of its own (one at a time): a
    // driver's cancel may wait on the network (PostgreSQL's connects to the server), and
    // the window must never wait for it.
    void AskSession(void (*call)(TSession&));

    TQuery& FQuery;
    const std::vector<std::string> FFiles;
    TScriptFailureReport FReport;
    TScriptEvents FEvents;
    bool FStopOnError = false;
    bool FReportLoadFailures = false;
    std::atomic<int> FCurrent = -1;
    std::atomic<bool> FCancelled = false;
    std::atomic<bool> FFailed = false;
    std::atomic<bool> FAborted = false;
    // True while an AskSession call is under way; shared with its thread, which may
    // outlive the run.
    std::shared_ptr<std::atomic<bool>> FAsking = std::make_shared<std::atomic<bool>>(false);
};
