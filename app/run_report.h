#pragma once
// What vextal-run tells about each script of a run and about the run as a whole: as text
// lines for a person, and as JSON Lines for a program.
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script_run.h"

// One error of a script, as the engine gave it.
struct TReportedError {
    std::string SqlState; // empty where the engine has none
    int32_t Native = 0;
    uint16_t Code = 0;
    std::string Message;
    // Where in the file the failing statement starts ("statement") or where the engine found
    // the error ("error"); empty, and no line or column, when the engine does not tell.
    std::string Spot;
    std::optional<int> Line;   // from 1
    std::optional<int> Column; // from 1, in characters
};

struct TScriptResult {
    std::string Path;
    TScriptStatus Status = TScriptStatus::Succeeded;
    std::chrono::system_clock::time_point Start;
    std::chrono::milliseconds Duration{0};
    std::vector<TReportedError> Errors;
};

struct TRunSummary {
    int Files = 0;
    int Succeeded = 0;
    int Failed = 0;
    int Cancelled = 0;
    int NotRun = 0;
    std::chrono::milliseconds Duration{0};
    int ExitStatus = 0;
    std::string LogPath;
};

// The errors of a script's reported exception: one per entry of an engine error, else one
// holding the message. text is the script's text as sent: where an entry places itself
// in it, the line and column are counted there. text is only asked for when needed.
std::vector<TReportedError> ReportedErrors(const std::exception& error,
                                           const std::function<std::string()>& text);

// "ok", "failed", "cancelled", "not-run".
const char* StatusName(TScriptStatus status);

// One JSON object, without a line end.
std::string ScriptJson(const TScriptResult& result);
std::string SummaryJson(const TRunSummary& summary);

// "ok        a.sql (12 ms)", "FAILED    b.sql:3:7 (3 ms): <first line of the first error>"
// (the line and column where the engine placed the error, when it did).
std::string ScriptLine(const TScriptResult& result);
// "3 scripts: 2 ok, 1 failed in 0.8 s; failures logged to vextalerrors.log".
std::string SummaryLine(const TRunSummary& summary);
// The live progress: "[2/5 0:42] b.sql".
std::string ProgressLine(int current, int count, const std::string& path, std::chrono::seconds elapsed,
                         bool cancelling);
