#include "mariadb_connection.h"

#include <sys/socket.h>

#include "base/scope_exit.h"
#include "db/mariadb_error_spot.h"
#include "db/odbc_diagnostics.h"

namespace {

// A connection made for a cancel gives up after this long: the user is waiting.
constexpr unsigned kCancelConnectSeconds = 5;

TDBError EntryOf(const TMariaDbApi& api, MYSQL* db) {
    const std::string state = api.SqlState(db);
    return {EngineErrorCode(state), static_cast<int32_t>(api.Errno(db)), "[" + state + "] " + api.Error(db),
            state};
}

} // namespace

bool MariaDbConnectionLost(const TDBError& entry) {
    const int32_t error = entry.NativeError;
    return entry.SqlState.rfind("08", 0) == 0 || (error >= 2000 && error < 3000) || error == 1927 ||
           error == 1053;
}

TMariaDbConnection::THandle TMariaDbConnection::Open(const TMariaDbApi& api, const TMariaDbLogin& login,
                                                     TMariaDbLocalFiles* localFiles) {
    const bool forCancel = localFiles == nullptr;
    THandle db(api.Init(nullptr), TClose{&api});
    if (!db) throw MakeEngineError({{EngineErrorCode("HY001"), 0, "[HY001] Out of memory", "HY001"}});
    api.Options(db.get(), MYSQL_SET_CHARSET_NAME, login.Charset.c_str());
    // LOAD DATA LOCAL INFILE sends only what the running request names (TMariaDbLocalFiles);
    // the cancel's connection sends nothing.
    const unsigned localInfile = forCancel ? 0 : 1;
    api.Options(db.get(), MYSQL_OPT_LOCAL_INFILE, &localInfile);
    if (localFiles)
        api.SetLocalInfileHandler(db.get(), &TMariaDbLocalFiles::Init, &TMariaDbLocalFiles::Read,
                                  &TMariaDbLocalFiles::End, &TMariaDbLocalFiles::Error, localFiles);
    if (forCancel) {
        const unsigned timeout = kCancelConnectSeconds;
        api.Options(db.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    }
    const auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    // Every result of a request is read, so procedures that return rows are welcome.
    const bool multiStatements = login.MultiStatements && !forCancel;
    const unsigned long flags = CLIENT_MULTI_RESULTS | (multiStatements ? CLIENT_MULTI_STATEMENTS : 0);
    if (!api.RealConnect(db.get(), orNull(login.Host), login.User.c_str(), login.Password.CStr(),
                         orNull(login.Database), login.Port, orNull(login.Socket), flags))
        throw MakeEngineError({EntryOf(api, db.get())});
    return db;
}

TMariaDbConnection::TMariaDbConnection(const TMariaDbApi& api, TMariaDbLogin login)
    : FApi(api), FLogin(std::move(login)), FDb(Open(api, FLogin, &FLocalFiles)),
      FThreadId(api.ThreadId(FDb.get())), FSocket(static_cast<int>(api.GetSocket(FDb.get()))) {}

TMariaDbConnection::~TMariaDbConnection() = default;

EDBEngineError TMariaDbConnection::Failure(std::string_view text) {
    TDBError entry = EntryOf(FApi, FDb.get());
    if (MariaDbConnectionLost(entry)) FBroken = true;
    PlaceMariaDbError(entry, text);
    return MakeEngineError({std::move(entry)});
}

std::optional<EDBEngineError> TMariaDbConnection::Execute(const std::string& text) {
    // Measured from the end of the request: a long script is no idle time.
    const ScopeExit stamp([this] { FLastUsed = std::chrono::steady_clock::now(); });
    MYSQL* db = FDb.get();
    FExecuting = true;
    FLocalFiles.SetRequest(text);
    const ScopeExit settled([this] {
        FExecuting = false;
        FLocalFiles.SetRequest({});
    });
    if (FApi.RealQuery(db, text.data(), static_cast<unsigned long>(text.size())) != 0) return Failure(text);
    // Every result is read to its end: a server may report an error only while sending
    // rows, and the next statement's outcome comes only after this one's rows.
    for (;;) {
        if (MYSQL_RES* rows = FApi.UseResult(db)) {
            const std::unique_ptr<MYSQL_RES, decltype(FApi.FreeResult)> result(rows, FApi.FreeResult);
            while (FApi.FetchRow(rows) != nullptr) {
            }
            if (FApi.Errno(db) != 0) return Failure(text);
        } else if (FApi.FieldCount(db) != 0) {
            return Failure(text); // a result set the library could not start reading
        }
        const int next = FApi.NextResult(db);
        if (next < 0) return std::nullopt;
        if (next > 0) return Failure(text);
    }
}

void TMariaDbConnection::Cancel() {
    if (!FExecuting) return;
    const std::lock_guard lock(FCancelMutex);
    try {
        if (!FCanceller) FCanceller = Open(FApi, FLogin, nullptr);
    } catch (const EDBEngineError&) {
        return; // the caller cancels again, and cuts the connection when nothing helps
    }
    const std::string kill = "KILL QUERY " + std::to_string(FThreadId);
    if (FApi.RealQuery(FCanceller.get(), kill.data(), static_cast<unsigned long>(kill.size())) != 0)
        FCanceller.reset(); // made anew at the next cancel
}

void TMariaDbConnection::Abort() {
    FBroken = true;
    if (FExecuting && FSocket >= 0) shutdown(FSocket, SHUT_RDWR);
}

bool TMariaDbConnection::StillAlive(std::chrono::steady_clock::duration trustedFor) {
    if (FBroken) return false;
    if (std::chrono::steady_clock::now() - FLastUsed <= trustedFor) return true;
    if (FApi.Ping(FDb.get()) != 0) FBroken = true;
    FLastUsed = std::chrono::steady_clock::now();
    return !FBroken;
}
