#pragma once
// The error log: appends the report of one exception to "vextalerrors.log" in the start
// directory. TForm1::WriteErrorLog and TForm1::VextalException delegate here.
#include <chrono>
#include <exception>
#include <string>

#include "vcl/date_time.h"
#include "vcl/exception.h"

// The log's path for a start directory: plain concatenation with "/vextalerrors.log",
// so the root directory "/" gives "//vextalerrors.log".
std::string ErrorLogPath(const std::string& startDir);

// How long a report waits for another instance that is writing the log.
constexpr std::chrono::milliseconds kErrorLogLockWait = std::chrono::seconds(5);

// The log could not take a report. An I/O error whose message is UnloggedErrorText: the
// report that went unrecorded and why, so that whoever shows it shows both.
class EUnloggedError : public EInOutError {
public:
    using EInOutError::EInOutError;
    const char* ClassName() const noexcept override { return "EUnloggedError"; }
};

// Appends e's report to the log at logPath, creating the log when it does not exist
// (never emptying one that does). An EDBEngineError (or a class derived from it) gives
// one line per entry of its list:
//   <time>:<scriptName>:<index>\EC:<error code>\NE:<native code>\MSG:<message>
// each with its own timestamp, nothing for an empty list; any other exception gives
//   <time>:<scriptName>:<message>
// (Exception::Message(), or what() for a foreign exception). Lines end in CR LF; the
// bytes of names and messages are written unchanged except Ctrl+Z (0x1A), written as
// "^Z" so that the next report's opening never cuts the log inside this one. Timestamps
// come from clock as DefaultDateTimeText. Another instance writing the log is waited
// for up to lockWait.
//
// Throws EUnloggedError when the log cannot take the report, and the log then holds
// none of it: code 103 when the log could not be opened or created ("I/O error 103:
// File not open (<the system's reason>)"), the system's code when a write failed
// part-way (the lines already written are taken back) or when closing failed. e itself
// is not changed.
void WriteErrorLogFile(const std::string& logPath, const std::string& scriptName, const std::exception& e,
                       const Clock& clock, std::chrono::milliseconds lockWait = kErrorLogLockWait);

// What the user is shown for a report the log could not take: the report ("<scriptName>:
// <message>", or the message alone without a script), a blank line, then where and why
// logging failed.
std::string UnloggedErrorText(const std::string& scriptName, const std::string& message,
                              const std::string& logPath, const std::exception& logError);
