#include "odbc_connection.h"

#include <array>
#include <climits>

#include "base/scope_exit.h"
#include "db/db_errors.h"
#include "db/mariadb_error_spot.h"

bool ReportsLostConnection(const std::vector<TOdbcDiagRecord>& records) {
    for (const TOdbcDiagRecord& r : records) {
        const std::string& state = r.SqlState;
        if (state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03")
            return true;
        const std::string& text = r.Error.Message;
        for (const char* lost : {"server closed the connection", "could not send data",
                                 "no connection to the server", "connection to server was lost"})
            if (text.find(lost) != std::string::npos) return true;
    }
    return false;
}

bool ServerAnsweredStatement(const std::vector<TOdbcDiagRecord>& records) {
    for (const TOdbcDiagRecord& r : records) {
        const std::string_view state = r.SqlState;
        if (state.size() != 5) continue;
        const std::string_view cls = state.substr(0, 2);
        // Classes the SQL standard defines start with 0-4 or A-H; ODBC's own HY/HZ do too
        // but come from the driver. 00/01/02 are success, warning and no data.
        const bool standard = (cls[0] >= '0' && cls[0] <= '4') || (cls[0] >= 'A' && cls[0] <= 'H');
        if (standard && cls != "00" && cls != "01" && cls != "02" && cls != "08" && cls != "HY" &&
            cls != "HZ")
            return true;
    }
    return false;
}

TOdbcConnection::TOdbcConnection(const TOdbcApi& api, SQLHANDLE environment,
                                 std::string_view connectionString, TDriverKind kind)
    : FApi(api), FDbc(api, SQL_HANDLE_DBC, environment), FKind(kind) {
    if (connectionString.size() > static_cast<size_t>(SHRT_MAX))
        throw EDatabaseError("The connection string is too long");
    SQLCHAR* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.data()));
    const std::vector<TConnectionSockets::TSocket> before = TConnectionSockets::Open();
    SQLRETURN rc =
        FApi.DriverConnect(FDbc.Get(), nullptr, text, static_cast<SQLSMALLINT>(connectionString.size()),
                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    FDbc.Check(rc, "SQLDriverConnect");
    FSockets.TakeNewSince(before);
}

TOdbcConnection::~TOdbcConnection() {
    // Disconnecting frees the connection's statements: the kept one goes first. A
    // connected handle cannot be freed; disconnect before it (errors are moot here).
    FStatement = TOdbcHandle();
    FApi.Disconnect(FDbc.Get());
}

bool TOdbcConnection::DriverReportsDead() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(FApi.GetConnectAttr(FDbc.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

EDBEngineError TOdbcConnection::Failure(const TOdbcHandle& handle, SQLRETURN rc, const char* function,
                                        std::string_view text) {
    FExecuting = false; // a cancel now would wipe the records read here
    std::vector<TOdbcDiagRecord> records = ReadDiagnostics(FApi, handle.Type(), handle.Get());
    // Asking the driver costs MariaDB's a round trip (a ping): not asked when the server
    // has just answered with an error about the statement itself.
    if (ReportsLostConnection(records) || (!ServerAnsweredStatement(records) && DriverReportsDead()))
        FBroken = true;
    else if (FKind == TDriverKind::MariaDb && handle.Type() == SQL_HANDLE_STMT)
        RestoreServerDiagnostics(records);
    // MariaDB's driver (3.1) leaves the connection's lock held by this thread after a
    // failed text of several statements: any other thread that touched the connection
    // later (the next run's, the one that closes it at exit) would wait forever. It is
    // dropped on this thread, which can still free it; the next request connects anew.
    if (FKind == TDriverKind::MariaDb && handle.Type() == SQL_HANDLE_STMT) FBroken = true;
    if (FKind == TDriverKind::MariaDb)
        for (TOdbcDiagRecord& record : records) PlaceMariaDbError(record.Error, text);
    return OdbcError(records, rc, function);
}

void TOdbcConnection::RestoreServerDiagnostics(std::vector<TOdbcDiagRecord>& records) {
    if (records.size() != 1 || records[0].SqlState != "HY000" || records[0].Error.NativeError != 0) return;
    // The failed statement was the server's last one, so its diagnostics area still holds
    // the error; GET DIAGNOSTICS reads it without clearing it.
    std::string state;
    SQLINTEGER native = 0;
    try {
        TOdbcHandle statement(FApi, SQL_HANDLE_STMT, FDbc.Get());
        const auto run = [&](const char* text) {
            return SQL_SUCCEEDED(FApi.ExecDirect(
                statement.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS));
        };
        if (!run(
                "GET DIAGNOSTICS CONDITION 1 @vextal_state = RETURNED_SQLSTATE, @vextal_errno = MYSQL_ERRNO, "
                "@vextal_text = MESSAGE_TEXT"))
            return;
        statement = TOdbcHandle(FApi, SQL_HANDLE_STMT, FDbc.Get());
        if (!run("SELECT @vextal_state, @vextal_errno, @vextal_text") ||
            !SQL_SUCCEEDED(FApi.Fetch(statement.Get())))
            return;
        std::array<SQLCHAR, 6> text{};
        SQLLEN length = 0;
        if (!SQL_SUCCEEDED(FApi.GetData(statement.Get(), 1, SQL_C_CHAR, text.data(), text.size(), &length)) ||
            length != 5 ||
            !SQL_SUCCEEDED(FApi.GetData(statement.Get(), 2, SQL_C_SLONG, &native, sizeof native, &length)))
            return;
        // The same error: the driver's text ends with the server's.
        std::array<SQLCHAR, 2048> message{};
        if (!SQL_SUCCEEDED(
                FApi.GetData(statement.Get(), 3, SQL_C_CHAR, message.data(), message.size(), &length)))
            return;
        const std::string serverText(reinterpret_cast<const char*>(message.data()));
        const std::string& driverText = records[0].Error.Message;
        if (serverText.empty() || driverText.size() < serverText.size() ||
            driverText.compare(driverText.size() - serverText.size(), serverText.size(), serverText) != 0)
            return;
        state.assign(reinterpret_cast<const char*>(text.data()), 5);
    } catch (const EDatabaseError&) {
        return; // the record stays as the driver gave it
    }
    if (native == 0) return;
    TOdbcDiagRecord& r = records[0];
    r.Error.Message = "[" + state + "]" + r.Error.Message.substr(std::string("[HY000]").size());
    r.SqlState = state;
    r.Error.ErrorCode = EngineErrorCode(state);
    r.Error.NativeError = native;
}

void TOdbcConnection::Cancel() {
    if (FExecuting) FApi.Cancel(FStatement.Get());
}

void TOdbcConnection::Abort() {
    FBroken = true;
    FSockets.ShutDown();
}

bool TOdbcConnection::StillAlive(std::chrono::steady_clock::duration trustedFor) {
    if (FBroken) return false;
    if (std::chrono::steady_clock::now() - FLastUsed <= trustedFor) return true;
    // A lost connection is noted by Failure; any other error came from a live server.
    [[maybe_unused]] const std::optional<EDBEngineError> answer = Execute("/* connection check */");
    return !FBroken;
}

std::optional<EDBEngineError> TOdbcConnection::Execute(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) throw EDatabaseError("The SQL text is too long");
    // Measured from the end of the request: a long script is no idle time.
    const ScopeExit stamp([this] { FLastUsed = std::chrono::steady_clock::now(); });
    if (!FStatement.Get()) {
        try {
            FStatement = TOdbcHandle(FApi, SQL_HANDLE_STMT, FDbc.Get());
        } catch (const EDBEngineError& error) {
            if (DriverReportsDead()) FBroken = true;
            return error;
        }
    }
    const TOdbcHandle& statement = FStatement;
    SQLHSTMT s = statement.Get();
    // However the request ends, what it left unread is discarded and the statement is
    // ready for the next one (the error is read before: it is made in the return).
    const ScopeExit close([this, s] { FApi.FreeStmt(s, SQL_CLOSE); });
    FExecuting = true;
    const ScopeExit settled([this] { FExecuting = false; }); // before the close above
    // SQL_NO_DATA: a statement touched no row; SQL_SUCCESS_WITH_INFO: notices. Both succeed.
    const auto failed = [](SQLRETURN rc) { return !SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA; };
    SQLRETURN rc = FApi.ExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.data())),
                                   static_cast<SQLINTEGER>(text.size()));
    if (failed(rc)) return Failure(statement, rc, "SQLExecDirect", text);
    // Drain every result of the batch: rows are fetched (a server may report an error
    // only while sending them), then the next result is asked for until there is none.
    for (;;) {
        SQLSMALLINT columns = 0;
        if (failed(rc = FApi.NumResultCols(s, &columns)))
            return Failure(statement, rc, "SQLNumResultCols", text);
        while (columns > 0 && (rc = FApi.Fetch(s)) != SQL_NO_DATA)
            if (failed(rc)) return Failure(statement, rc, "SQLFetch", text);
        if ((rc = FApi.MoreResults(s)) == SQL_NO_DATA) return std::nullopt;
        if (failed(rc)) return Failure(statement, rc, "SQLMoreResults", text);
    }
}
