#include "error_log.h"

#include "db/db_errors.h"
#include "vcl/exception.h"
#include "vcl/text_file.h"

std::string ErrorLogPath(const std::string& startDir) { return startDir + "/vextalerrors.log"; }

namespace {

// A raw Ctrl+Z in the log would be where the next report's opening cuts it.
std::string WithVisibleCtrlZ(std::string text) {
    for (size_t at = text.find('\x1A'); at != std::string::npos; at = text.find('\x1A', at + 2))
        text.replace(at, 1, "^Z");
    return text;
}

void WriteLine(TextFile& log, const std::string& line) {
    log.Write(WithVisibleCtrlZ(line));
    log.WriteLn();
}

void WriteRecords(TextFile& log, const std::string& scriptName, const std::exception& e, const Clock& clock) {
    auto head = [&] { return DefaultDateTimeText(clock.Now()) + ":" + scriptName + ":"; };
    if (const auto* engine = dynamic_cast<const EDBEngineError*>(&e)) {
        for (int i = 0; i < engine->ErrorCount(); ++i) {
            const TDBError& entry = engine->Errors(i);
            WriteLine(log, head() + std::to_string(i) + "\\EC:" + std::to_string(entry.ErrorCode) +
                               "\\NE:" + std::to_string(entry.NativeError) + "\\MSG:" + entry.Message);
        }
        return;
    }
    WriteLine(log, head() + MessageOf(e));
}

// The text an I/O error gives after its "I/O error <code>: " head.
std::string ReasonOf(const EInOutError& error) {
    const std::string head = "I/O error " + std::to_string(error.ErrorCode) + ": ";
    const std::string& message = error.Message();
    return message.starts_with(head) ? message.substr(head.size()) : message;
}

} // namespace

void WriteErrorLogFile(const std::string& logPath, const std::string& scriptName, const std::exception& e,
                       const Clock& clock, std::chrono::milliseconds lockWait) {
    auto unlogged = [&](const EInOutError& why) {
        return EUnloggedError(UnloggedErrorText(scriptName, MessageOf(e), logPath, why), why.ErrorCode);
    };
    TextFile log;
    log.Assign(logPath);
    log.SetLockWait(lockWait);
    try {
        log.AppendOrCreate();
    } catch (const EInOutError& error) {
        // The code says the log is not open; the reason says why.
        throw unlogged(MakeInOutError(kIoFileNotOpen, "File not open (" + ReasonOf(error) + ")"));
    }
    std::exception_ptr failure;
    try {
        WriteRecords(log, scriptName, e, clock);
    } catch (...) {
        failure = std::current_exception();
        // The log keeps whole reports only. Should the cut fail too, the write's error
        // is the one that says what happened.
        try {
            log.TakeBack();
        } catch (const EInOutError&) {
        }
    }
    // Closed in every case; a failed close is the error the caller sees.
    try {
        log.Close();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const EInOutError& error) {
        throw unlogged(error);
    }
}

std::string UnloggedErrorText(const std::string& scriptName, const std::string& message,
                              const std::string& logPath, const std::exception& logError) {
    return (scriptName.empty() ? message : scriptName + ": " + message) +
           "\n\nThe error could not be written to the log " + logPath + ": " + MessageOf(logError);
}
