#pragma once
// A MariaDB (or MySQL) database opened with MariaDB's client library. The whole text goes
// to the server as one request, as it stands (the server splits it into statements when
// the login asks for multi-statement texts), and every result it produces is read: an
// error in a later statement fails the request. The text is never parsed here, so the
// cost of a request grows with its length only.
// Entries: SQLSTATE and code from the server (or the library, for a lost connection),
// native error = MariaDB's error number, message = "[<SQLSTATE>] <the server's text>",
// placed in the text where the server's quote of it is certain (db/mariadb_error_spot.h).
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "db/db_connection.h"
#include "db/mariadb_api.h"
#include "db/mariadb_local_files.h"
#include "db/mariadb_login.h"

class TMariaDbConnection : public TDBConnection {
public:
    // Connects. Throws EDBEngineError with the library's or the server's entry when it
    // cannot. The login is kept (its password wiped with the connection) for Cancel,
    // which needs a connection of its own.
    TMariaDbConnection(const TMariaDbApi& api, TMariaDbLogin login);
    ~TMariaDbConnection() override;
    TMariaDbConnection(const TMariaDbConnection&) = delete;
    TMariaDbConnection& operator=(const TMariaDbConnection&) = delete;

    std::optional<EDBEngineError> Execute(const std::string& text) override;
    // KILL QUERY for the request's statement, sent on a second connection made at the
    // first cancel and kept for later ones: the statement fails with the server's
    // "Query execution was interrupted" (1317), which ends the rest of the text.
    void Cancel() override;
    // Shuts the connection's socket down under the request (TCP or local socket alike).
    void Abort() override;
    bool IsBroken() const override { return FBroken; }
    // Idle for longer than trustedFor, the server is pinged; no answer means lost.
    bool StillAlive(std::chrono::steady_clock::duration trustedFor) override;

private:
    struct TClose {
        const TMariaDbApi* Api;
        void operator()(MYSQL* db) const { Api->Close(db); }
    };
    using THandle = std::unique_ptr<MYSQL, TClose>;

    // A new connection for login whose LOAD DATA LOCAL INFILE requests localFiles answers;
    // nullptr: one for sending a cancel with (no local files, no multi-statement texts, a
    // short connect timeout). Throws EDBEngineError when it cannot be made.
    static THandle Open(const TMariaDbApi& api, const TMariaDbLogin& login, TMariaDbLocalFiles* localFiles);
    // The entry for the call on FDb that just failed, placed in text; notes a lost
    // connection.
    EDBEngineError Failure(std::string_view text);

    const TMariaDbApi& FApi;
    TMariaDbLogin FLogin;
    TMariaDbLocalFiles FLocalFiles; // before FDb, whose callbacks use it
    THandle FDb;
    unsigned long FThreadId = 0; // the server's id of FDb's session, for KILL QUERY
    int FSocket = -1;
    // True while Execute is inside the library: the only time a cancel may be sent.
    std::atomic<bool> FExecuting = false;
    std::atomic<bool> FBroken = false;
    std::chrono::steady_clock::time_point FLastUsed = std::chrono::steady_clock::now();
    std::mutex FCancelMutex;
    THandle FCanceller; // under FCancelMutex
};

// True when entry means the connection is gone: a connection exception (SQLSTATE class
// 08, e.g. the server's refusal of a request over its packet limit, after which it closes
// the connection), the client library's own errors (2000-2999: server gone, lost, cannot
// read...), the server's "connection killed" (1927) and "shutdown in progress" (1053).
bool MariaDbConnectionLost(const TDBError& entry);
