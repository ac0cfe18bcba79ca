#include "session.h"

#include <sys/stat.h>

#include <array>
#include <cassert>

#include "base/scope_exit.h"
#include "db/connection_string.h"
#include "db/db_errors.h"
#include "db/delimiter_hint.h"
#include "db/mariadb_api.h"
#include "db/mariadb_connection.h"
#include "db/mariadb_login.h"
#include "db/odbc_connection.h"
#include "db/odbc_diagnostics.h"
#include "db/sqlite_api.h"
#include "db/sqlite_connection.h"
#include "vcl/component.h"

namespace {

bool IsExistingFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The keys under which a data source may name its user, in the order they are tried.
constexpr std::array<const char*, 4> kUserKeys = {"UID", "Username", "User", "USER NAME"};

// MariaDB's and MySQL's drivers send a text of several statements to the server only when
// asked at connect time (their option flag 67108864, "allow multiple statements");
// otherwise the server rejects the text as a syntax error after the first statement.
constexpr std::string_view kMultiStatements = "OPTION=67108864;";

bool IsMariaDbDriver(const std::string& library) {
    const std::string name = BaseName(library);
    return name.rfind("libmaodbc", 0) == 0 || name.rfind("libmyodbc", 0) == 0;
}

// True when the server refused the login itself, as opposed to not being reachable:
// SQLSTATE class 28 (invalid authorization, MariaDB's 1045), or PostgreSQL's "...
// authentication failed ...", which its driver reports as a connection failure (08001).
bool RefusesLogin(const EDBEngineError& error) {
    for (int i = 0; i < error.ErrorCount(); ++i) {
        const TDBError& entry = error.Errors(i);
        if (entry.ErrorCode / 1000 == 28 || entry.Message.find("authentication failed") != std::string::npos)
            return true;
    }
    return false;
}

TOdbcConnection::TDriverKind KindOf(const std::string& library) {
    return IsMariaDbDriver(library) ? TOdbcConnection::TDriverKind::MariaDb
                                    : TOdbcConnection::TDriverKind::Standard;
}

} // namespace

TSession::TSession(TEngineLibraries libraries, TLoginPresenter* presenter)
    : FLibraries(std::move(libraries)), FLoginPresenter(presenter) {}

TSession::~TSession() = default;

TOdbcApi& TSession::Odbc() {
    if (!FOdbc) {
        // Kept only once everything worked, so a failed start is tried again next time.
        auto api = std::make_unique<TOdbcApi>(FLibraries.DriverManager, FLibraries.Installer);
        TOdbcHandle environment(*api, SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        environment.Check(api->SetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION,
                                          reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                          "SQLSetEnvAttr");
        FOdbc = std::move(api);
        FEnvironment = std::move(environment);
    }
    return *FOdbc;
}

const TSqliteApi& TSession::Sqlite() {
    if (!FSqlite) FSqlite = std::make_unique<TSqliteApi>(FLibraries.Sqlite);
    return *FSqlite;
}

const TMariaDbApi* TSession::MariaDb() {
    if (!FMariaDbLoaded) {
        FMariaDbLoaded = true;
        try {
            FMariaDb = std::make_unique<TMariaDbApi>(FLibraries.MariaDb);
        } catch (const EDatabaseError&) {
            // Without it the ODBC driver connects, as it always could.
        }
    }
    return FMariaDb.get();
}

std::vector<std::string> TSession::DataSourceNames() {
    TOdbcApi& api = Odbc();
    std::vector<std::string> names;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        std::array<SQLCHAR, SQL_MAX_DSN_LENGTH + 1> name{};
        std::array<SQLCHAR, 512> description{};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        SQLRETURN rc = api.DataSources(FEnvironment.Get(), direction, name.data(),
                                       static_cast<SQLSMALLINT>(name.size()), &nameLength, description.data(),
                                       static_cast<SQLSMALLINT>(description.size()), &descriptionLength);
        if (FEnvironment.Check(rc, "SQLDataSources") == SQL_NO_DATA) break;
        names.emplace_back(reinterpret_cast<const char*>(name.data()));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

std::string TSession::DataSourceAttribute(const std::string& dsn, const char* key) {
    std::array<char, 4096> value{};
    int length = Odbc().GetPrivateProfileString(dsn.c_str(), key, "", value.data(),
                                                static_cast<int>(value.size()), "odbc.ini");
    if (length <= 0) return {};
    return std::string(value.data());
}

std::vector<std::pair<std::string, std::string>> TSession::DataSourceAttributes(const std::string& dsn) {
    // Asked without a key, the driver manager lists the section's keys, each ended by a NUL.
    std::array<char, 8192> keys{};
    const int length = Odbc().GetPrivateProfileString(dsn.c_str(), nullptr, "", keys.data(),
                                                      static_cast<int>(keys.size()), "odbc.ini");
    std::vector<std::pair<std::string, std::string>> attributes;
    for (size_t at = 0; length > 0 && at < static_cast<size_t>(length) && keys[at] != '\0';) {
        std::string key(keys.data() + at);
        at += key.size() + 1;
        std::string value = DataSourceAttribute(dsn, key.c_str());
        attributes.emplace_back(std::move(key), std::move(value));
    }
    return attributes;
}

std::string TSession::FindDataSource(const std::string& databaseName) {
    for (const std::string& dsn : DataSourceNames())
        if (SameText(dsn, databaseName)) return dsn;
    return {};
}

std::string TSession::DriverLibrary(const std::string& driver) {
    if (driver.find('/') != std::string::npos || driver.empty()) return driver;
    // A driver given by name: its library is in the driver list.
    std::array<char, 4096> path{};
    if (Odbc().GetPrivateProfileString(driver.c_str(), "Driver", "", path.data(),
                                       static_cast<int>(path.size()), "odbcinst.ini") > 0)
        return path.data();
    return driver;
}

std::string_view TSession::MultiStatementOption(const std::string& driverLibrary, const std::string& dsn,
                                                std::string_view connectionString) {
    if (!IsMariaDbDriver(driverLibrary)) return {};
    // An option value set by the user is theirs, multi-statement flag or not.
    for (const char* key : {"OPTION", "OPTIONS"})
        if (ConnectionAttribute(connectionString, key) ||
            (!dsn.empty() && !DataSourceAttribute(dsn, key).empty()))
            return {};
    return kMultiStatements;
}

std::unique_ptr<TDBConnection> TSession::ConnectDataSource(const std::string& databaseName,
                                                           const std::string& dsn) {
    const std::string driver = DriverLibrary(DataSourceAttribute(dsn, "Driver"));
    if (BaseName(driver).rfind("libsqlite3odbc", 0) == 0) {
        std::string database = DataSourceAttribute(dsn, "Database");
        if (database.empty()) throw EDatabaseError("The data source '" + dsn + "' names no database file");
        return std::make_unique<TSqliteConnection>(Sqlite(), database, true);
    }

    std::string user;
    bool namesUser = false;
    for (const char* key : kUserKeys) {
        user = DataSourceAttribute(dsn, key);
        if (!user.empty()) {
            namesUser = true;
            break;
        }
    }
    const std::string_view multi = MultiStatementOption(driver, dsn, {});
    const TOdbcConnection::TDriverKind kind = KindOf(driver);
    if (!namesUser)
        return OpenConnectionString("DSN=" + QuoteConnectionValue(dsn) + ";" + std::string(multi), kind);

    if (auto kept = FKeptLogins.find(databaseName); kept != FKeptLogins.end()) {
        try {
            return OpenWithLogin(dsn, kept->second.User, kept->second.Password.View(), multi, kind);
        } catch (const EDBEngineError& error) {
            if (!RefusesLogin(error)) throw; // the server is still away: the login stays
            FKeptLogins.erase(kept);         // wipes it; the user is asked again
        }
    }
    TSecret password;
    if (!FLoginPresenter || !FLoginPresenter->Login(databaseName, user, password))
        throw EDatabaseError("Cannot connect to database '" + databaseName + "'");
    std::unique_ptr<TDBConnection> connection = OpenWithLogin(dsn, user, password.View(), multi, kind);
    FKeptLogins.insert_or_assign(databaseName, TKeptLogin{user, std::move(password)});
    return connection;
}

std::unique_ptr<TDBConnection> TSession::OpenWithLogin(const std::string& dsn, const std::string& user,
                                                       std::string_view password, std::string_view multi,
                                                       TOdbcConnection::TDriverKind kind) {
    TSecret connection;
    connection.Append("DSN=" + QuoteConnectionValue(dsn) + ";UID=" + QuoteConnectionValue(user) + ";PWD=");
    AppendConnectionValue(connection, password);
    connection.Append(';');
    connection.Append(multi);
    connection.Append(kNoDriverLogging);
    return OpenConnectionString(connection.View(), kind);
}

std::string TSession::TypedDriverLibrary(const std::string& connectionString, std::string& dsn) {
    std::optional<std::string> driver = ConnectionAttribute(connectionString, "DRIVER");
    if (!driver) {
        std::optional<std::string> named = ConnectionAttribute(connectionString, "DSN");
        if (named) dsn = FindDataSource(*named);
        if (!dsn.empty()) driver = DataSourceAttribute(dsn, "Driver");
    }
    return driver ? DriverLibrary(*driver) : std::string();
}

std::unique_ptr<TDBConnection> TSession::OpenConnectionString(std::string_view connectionString,
                                                              TOdbcConnection::TDriverKind kind) {
    TOdbcApi& api = Odbc(); // loads the engine before its environment is read
    if (kind == TOdbcConnection::TDriverKind::MariaDb)
        if (std::unique_ptr<TDBConnection> connection = OpenMariaDb(connectionString)) return connection;
    return std::make_unique<TOdbcConnection>(api, FEnvironment.Get(), connectionString, kind);
}

std::unique_ptr<TDBConnection> TSession::OpenMariaDb(std::string_view connectionString) {
    const TMariaDbApi* api = MariaDb();
    if (!api) return nullptr;
    std::vector<std::pair<std::string, std::string>> dataSource;
    if (std::optional<std::string> named = ConnectionAttribute(connectionString, "DSN")) {
        const std::string dsn = FindDataSource(*named);
        if (dsn.empty()) return nullptr; // the driver manager says what is wrong with it
        dataSource = DataSourceAttributes(dsn);
    }
    std::optional<TMariaDbLogin> login = MariaDbLoginOf(dataSource, connectionString);
    if (!login) return nullptr;
    return std::make_unique<TMariaDbConnection>(*api, std::move(*login));
}

std::unique_ptr<TDBConnection> TSession::Connect(const std::string& databaseName) {
    std::string dsn = FindDataSource(databaseName);
    if (!dsn.empty()) return ConnectDataSource(databaseName, dsn);
    if (IsExistingFile(databaseName))
        return std::make_unique<TSqliteConnection>(Sqlite(), databaseName, false);
    if (databaseName.find('=') != std::string::npos) {
        std::string dsnOfString;
        const std::string driver = TypedDriverLibrary(databaseName, dsnOfString);
        const std::string_view multi = MultiStatementOption(driver, dsnOfString, databaseName);
        const TOdbcConnection::TDriverKind kind = KindOf(driver);
        const std::string_view end = databaseName.back() == ';' ? "" : ";";
        if (!HasPasswordAttribute(databaseName)) {
            if (multi.empty()) return OpenConnectionString(databaseName, kind);
            return OpenConnectionString(databaseName + std::string(end) + std::string(multi), kind);
        }
        TSecret connection(databaseName);
        connection.Append(end);
        connection.Append(multi);
        connection.Append(kNoDriverLogging);
        return OpenConnectionString(connection.View(), kind);
    }
    if (databaseName.empty()) {
        // The driver manager turns an empty name into its default data source and, with
        // none defined, connects to some driver with no database at all. An empty name
        // names nothing: refused with the driver manager's entry for an unknown name.
        throw MakeEngineError({{EngineErrorCode("IM002"), 0,
                                "[IM002] [unixODBC][Driver Manager]Data source name not found "
                                "and no default driver specified",
                                "IM002"}});
    }
    // No such data source: the driver manager says so in its own words.
    return OpenConnectionString("DSN=" + QuoteConnectionValue(databaseName) + ";",
                                TOdbcConnection::TDriverKind::Standard);
}

void TSession::Execute(const std::string& databaseName, const std::string& text) {
    assert(text.find('\0') == std::string::npos); // the engines would cut the text there
    auto it = FConnections.find(databaseName);
    if (it != FConnections.end() && !it->second->StillAlive(FTrustedFor)) {
        FConnections.erase(it);
        it = FConnections.end();
    }
    if (it == FConnections.end()) it = FConnections.emplace(databaseName, Connect(databaseName)).first;
    std::optional<EDBEngineError> failure;
    {
        TDBConnection& connection = *it->second;
        {
            const std::lock_guard lock(FBusyMutex);
            FBusy = it->second;
        }
        // Before the connection can be dropped below: Cancel must never reach a freed one.
        const ScopeExit idle([this] {
            const std::lock_guard lock(FBusyMutex);
            FBusy = nullptr;
        });
        failure = connection.Execute(text);
    }
    if (!failure) return;
    // A connection the engine reported lost is dropped: the next request connects anew.
    if (it->second->IsBroken()) FConnections.erase(it);
    throw WithDelimiterHint(std::move(*failure), text);
}

void TSession::Cancel() {
    // Not under the lock: a driver's cancel may wait on the network, and the request's own
    // end must not wait for it.
    std::shared_ptr<TDBConnection> busy;
    {
        const std::lock_guard lock(FBusyMutex);
        busy = FBusy;
    }
    if (busy) busy->Cancel();
}

void TSession::Abort() {
    std::shared_ptr<TDBConnection> busy;
    {
        const std::lock_guard lock(FBusyMutex);
        busy = FBusy;
    }
    if (busy) busy->Abort();
}

bool TSession::IsConnected(const std::string& databaseName) const {
    return FConnections.count(databaseName) != 0;
}
