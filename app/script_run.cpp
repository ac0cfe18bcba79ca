#include "script_run.h"

#include <thread>

#include "base/scope_exit.h"
#include "db/query.h"
#include "db/session.h"
#include "vcl/exception.h"

const char* const kScriptNotRunText = "Not run: the run was cancelled";
const char* const kScriptNotRunAfterFailureText = "Not run: an earlier script failed";
const char* const kScriptAbortedText =
    "Cancelled: the server did not stop the script when asked, so its connection was dropped";

TScriptRun::TScriptRun(TQuery& query, std::vector<std::string> files, TScriptFailureReport report)
    : FQuery(query), FFiles(std::move(files)), FReport(std::move(report)) {}

void TScriptRun::Execute() {
    for (size_t i = 0; i < FFiles.size(); ++i) {
        if (FCancelled) return ReportNotRun(i, kScriptNotRunText);
        if (FStopOnError && FFailed) return ReportNotRun(i, kScriptNotRunAfterFailureText);
        FCurrent = static_cast<int>(i);
        if (FEvents.Started) FEvents.Started(i);
        const std::string& path = FFiles[i];
        // Closes the query when a script's turn ends, however it ends.
        const ScopeExit closeQuery([this] { FQuery.Close(); });
        FQuery.SQL().Clear();
        try {
            FQuery.SQL().LoadFromFile(path);
        } catch (const Exception& e) {
            if (!FReportLoadFailures) throw;
            ReportFailure(i, TScriptStatus::Failed, e);
            continue;
        }
        // Loading a large file takes a while: a cancel meanwhile keeps it from being sent.
        if (FCancelled) return ReportNotRun(i, kScriptNotRunText);
        try {
            FQuery.ExecSQL();
        } catch (const Exception& e) {
            const TScriptStatus status = FCancelled ? TScriptStatus::Cancelled : TScriptStatus::Failed;
            // The cut connection's own error would read as a lost server: it was the cancel.
            if (FAborted)
                ReportFailure(i, status, Exception(kScriptAbortedText));
            else
                ReportFailure(i, status, e);
            continue;
        }
        if (FEvents.Finished) FEvents.Finished(i, TScriptStatus::Succeeded, nullptr);
    }
}

void TScriptRun::ReportFailure(size_t index, TScriptStatus status, const std::exception& error) {
    FFailed = true; // before the report: a report that fails still leaves the run failed
    FReport(FFiles[index], error);
    if (FEvents.Finished) FEvents.Finished(index, status, &error);
}

void TScriptRun::Cancel() {
    FCancelled = true;
    AskSession([](TSession& session) { session.Cancel(); });
}

void TScriptRun::AskSession(void (*call)(TSession&)) {
    if (FAsking->exchange(true)) return;  // the last call is still on its way; it is repeated later
    TSession& session = FQuery.Session(); // the program's session, which outlives any run
    std::thread([&session, call, asking = FAsking] {
        call(session);
        *asking = false;
    }).detach();
}

void TScriptRun::Abort() {
    FAborted = true;
    // Directly: a cut is a local call, and it must not wait behind a cancel that hangs.
    FQuery.Session().Abort();
}

void TScriptRun::ReportNotRun(size_t from, const char* why) {
    for (size_t i = from; i < FFiles.size(); ++i) ReportFailure(i, TScriptStatus::NotRun, Exception(why));
}
