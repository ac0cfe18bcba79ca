#include "sqlite_connection.h"

#include <climits>
#include <memory>

#include "db/db_errors.h"
#include "db/utf8_validation.h"

namespace {

// Long enough to ride out another program's short write; short enough not to look hung.
constexpr int kBusyTimeoutMs = 5000;

TDBError SqliteEntry(int code, const char* message) {
    return {static_cast<uint16_t>(code), code, message ? message : "", ""}; // SQLite has no SQLSTATE
}

// Where the statement that begins at or after from starts: past the blanks and comments
// that SQLite skips before it.
const char* StatementStart(const char* from, const char* end) {
    while (from < end) {
        if (*from == ' ' || *from == '\t' || *from == '\n' || *from == '\r' || *from == '\f' ||
            *from == '\v') {
            ++from;
        } else if (end - from >= 2 && from[0] == '-' && from[1] == '-') {
            while (from < end && *from != '\n') ++from;
        } else if (end - from >= 2 && from[0] == '/' && from[1] == '*') {
            const char* close = from + 2;
            while (close + 1 < end && !(close[0] == '*' && close[1] == '/')) ++close;
            if (close + 1 >= end) return end; // an unterminated comment runs to the end
            from = close + 2;
        } else {
            break;
        }
    }
    return from;
}

// error, placed at the statement that starts at or after statement in text.
TDBError AtStatement(TDBError error, const std::string& text, const char* statement) {
    error.Spot = TErrorSpot::Statement;
    error.Offset = static_cast<size_t>(StatementStart(statement, text.data() + text.size()) - text.data());
    return error;
}

} // namespace

TSqliteConnection::TSqliteConnection(const TSqliteApi& api, const std::string& path, bool create)
    : FApi(api) {
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = FApi.OpenV2(path.c_str(), &FDb, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::vector<TDBError> errors{
            SqliteEntry(FDb ? FApi.ExtendedErrCode(FDb) : rc, FDb ? FApi.ErrMsg(FDb) : FApi.ErrStr(rc))};
        FApi.CloseV2(FDb);
        FDb = nullptr;
        throw MakeEngineError(std::move(errors));
    }
    FApi.ExtendedResultCodes(FDb, 1);
    FApi.BusyTimeout(FDb, kBusyTimeoutMs);
}

TSqliteConnection::~TSqliteConnection() { FApi.CloseV2(FDb); }

TDBError TSqliteConnection::CurrentError(int code) const {
    TDBError error = SqliteEntry(FApi.ExtendedErrCode(FDb), FApi.ErrMsg(FDb));
    if (error.ErrorCode == 0) error = SqliteEntry(code, FApi.ErrStr(code));
    return error;
}

EDBEngineError TSqliteConnection::Failure(TDBError error) {
    // The request stops at its first error; whatever transaction it opened must not leak
    // into the next request on this kept-open connection.
    if (!FApi.GetAutocommit(FDb)) FApi.Exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    return MakeEngineError({std::move(error)});
}

void TSqliteConnection::Cancel() {
    FCancelled = true;
    FApi.Interrupt(FDb);
}

std::optional<EDBEngineError> TSqliteConnection::Execute(const std::string& text) {
    RefuseInvalidUtf8(text); // SQLite would store it as it is, without a word
    if (text.size() >= static_cast<size_t>(INT_MAX))
        throw EDatabaseError("The SQL text is too long for SQLite");
    FCancelled = false;
    auto finalize = [this](sqlite3_stmt* s) { FApi.Finalize(s); };
    const char* next = text.data();
    const char* end = text.data() + text.size();
    while (next < end) {
        if (FCancelled) return Failure(SqliteEntry(SQLITE_INTERRUPT, FApi.ErrStr(SQLITE_INTERRUPT)));
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // The length counts the terminating NUL: SQLite then parses the text in place
        // instead of copying it first (a large script would be held twice).
        int rc = FApi.PrepareV2(FDb, next, static_cast<int>(end - next) + 1, &raw, &tail);
        std::unique_ptr<sqlite3_stmt, decltype(finalize)> statement(raw, finalize);
        if (rc != SQLITE_OK) {
            TDBError error = AtStatement(CurrentError(rc), text, next);
            // SQLite 3.38 and later also tell where in the statement the error was found.
            const int at = FApi.ErrorOffset ? FApi.ErrorOffset(FDb) : -1;
            if (at >= 0 && at < end - next) {
                error.Spot = TErrorSpot::Error;
                error.Offset = static_cast<size_t>(next - text.data()) + static_cast<size_t>(at);
            }
            return Failure(std::move(error));
        }
        if (!tail || tail <= next) break; // nothing consumed: only blanks or comments left
        const char* const statementText = next;
        next = tail;
        if (!statement) continue; // blanks or a comment between statements
        while ((rc = FApi.Step(statement.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            TDBError error = AtStatement(CurrentError(rc), text, statementText);
            statement.reset(); // finalized before the rollback
            return Failure(std::move(error));
        }
    }
    return std::nullopt;
}
