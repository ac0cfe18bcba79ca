#pragma once
// A connection made through the ODBC driver manager. Execute hands the whole text to the
// driver as one request (SQLExecDirect) and drains every result set and row count it
// produces, so an error in a later part of a batch fails the request.
#include <atomic>
#include <chrono>
#include <string_view>

#include "db/connection_sockets.h"
#include "db/db_connection.h"
#include "db/odbc_diagnostics.h"
#include "db/odbc_handle.h"

class TOdbcConnection : public TDBConnection {
public:
    // What a driver needs beyond the standard.
    enum class TDriverKind {
        Standard,
        // MariaDB's (or MySQL's) driver reports an error of the second or a later
        // statement of a text as a bare HY000 with native code 0, the server's text only;
        // the server's own state and code are then asked from the server (GET DIAGNOSTICS).
        MariaDb,
    };

    // Connects with connectionString, never prompting. Throws EDBEngineError with the
    // driver manager's or driver's entries. The string is not kept.
    TOdbcConnection(const TOdbcApi& api, SQLHANDLE environment, std::string_view connectionString,
                    TDriverKind kind = TDriverKind::Standard);
    ~TOdbcConnection() override;

    std::optional<EDBEngineError> Execute(const std::string& text) override;
    // SQLCancel on the request's statement, the ODBC way to stop a statement that runs on
    // another thread (PostgreSQL's driver sends the server a cancel request, MariaDB's a
    // KILL QUERY on a connection of its own).
    void Cancel() override;
    // Shuts the connection's TCP sockets down (TConnectionSockets).
    void Abort() override;
    bool IsBroken() const override { return FBroken; }
    // Idle for longer than trustedFor, the connection is sent a request that is only a
    // comment, and is lost when that request reports a lost connection (any other
    // outcome, an error included, means a server answered). A driver cannot say
    // otherwise that its server went away meanwhile.
    bool StillAlive(std::chrono::steady_clock::duration trustedFor) override;

private:
    // The request's error from handle's records; notes whether they say the connection
    // is lost.
    // text: the request's, where an engine's error may be placed in it.
    EDBEngineError Failure(const TOdbcHandle& handle, SQLRETURN rc, const char* function,
                           std::string_view text = {});
    // The driver's own answer to "is the connection dead?" (SQL_ATTR_CONNECTION_DEAD);
    // false when it cannot tell.
    bool DriverReportsDead() const;
    // For TDriverKind::MariaDb: puts the server's state and native code into a record the
    // driver left without them. Leaves records as they are when the server cannot say.
    void RestoreServerDiagnostics(std::vector<TOdbcDiagRecord>& records);

    const TOdbcApi& FApi;
    TOdbcHandle FDbc;
    // One statement for every request, allocated by the first: some drivers (MariaDB's)
    // spend more on allocating and freeing a statement than on a short request.
    TOdbcHandle FStatement;
    // True while the driver runs the request (executing, fetching, moving to the next
    // result), the only time Cancel may call SQLCancel: a call on the statement at any
    // other time would clear the diagnostics the request is about to read. Set after
    // FStatement exists, so Cancel never sees it half made.
    std::atomic<bool> FExecuting = false;
    TDriverKind FKind;
    TConnectionSockets FSockets;
    std::atomic<bool> FBroken = false;
    std::chrono::steady_clock::time_point FLastUsed = std::chrono::steady_clock::now();
};

// True when records report a lost connection: SQLSTATE class 08, a server shutdown
// (57P01..57P03), or the PostgreSQL driver's texts for a closed socket.
bool ReportsLostConnection(const std::vector<TOdbcDiagRecord>& records);
// True when a record is the server's error about the statement (a SQLSTATE class of the
// SQL standard other than connection exceptions, warnings and ODBC's HY/HZ): the
// connection carried the answer, so it was alive.
bool ServerAnsweredStatement(const std::vector<TOdbcDiagRecord>& records);
