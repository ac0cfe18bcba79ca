#pragma once
// A SQLite database opened through SQLite itself. The text of a request may hold several
// statements: they run in order, each stepped to completion; the first error ends the
// request, and a transaction the request left open is rolled back so the next request
// starts clean. Entries: error code and native error = SQLite's extended result code,
// message = SQLite's own message.
// SQLite takes UTF-8: a text that is not is refused before anything runs
// (EDatabaseError, db/utf8_validation.h).
#include <atomic>
#include <string>

#include "db/db_connection.h"
#include "db/db_errors.h"
#include "db/sqlite_api.h"

class TSqliteConnection : public TDBConnection {
public:
    // Opens the database file at path (creating it only when create is true). Throws
    // EDBEngineError with SQLite's entry when it cannot be opened.
    TSqliteConnection(const TSqliteApi& api, const std::string& path, bool create);
    ~TSqliteConnection() override;
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    std::optional<EDBEngineError> Execute(const std::string& text) override;
    // Interrupts the running statement (SQLite's "interrupted", SQLITE_INTERRUPT) and
    // keeps the request's later statements from starting.
    void Cancel() override;
    bool IsBroken() const override { return false; }

private:
    // SQLite's entry for the call that just returned code.
    TDBError CurrentError(int code) const;
    // Rolls back an open transaction; the request's error with error.
    EDBEngineError Failure(TDBError error);

    const TSqliteApi& FApi;
    sqlite3* FDb = nullptr;
    // Set by Cancel, cleared when a request starts: an interrupt that falls between two
    // statements of a request would otherwise be lost.
    std::atomic<bool> FCancelled = false;
};
