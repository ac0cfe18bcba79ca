#pragma once
// The database session: the ODBC environment and the connections kept open by database
// name until the session ends. The program has one, the default session (Session()).
//
// A database name is resolved, in this order:
//  1. a data source name of the driver manager (user or system, ignoring case):
//     - one whose driver is the SQLite3 ODBC driver opens its Database file with SQLite
//       itself (multi-statement texts and "?" in comments then work as written);
//     - one that names a user (UID, Username, User or "USER NAME") asks the login
//       presenter first; cancelling fails with "Cannot connect to database '<name>'";
//     - any other connects with "DSN=<name>";
//  2. the path of an existing file: opened as a SQLite database;
//  3. a text holding "=": an ODBC connection string, used as typed;
// On a connection through MariaDB's or MySQL's driver (odbc-mariadb's libmaodbc, or
// libmyodbc) multi-statement texts are asked for (OPTION=67108864) unless the data
// source or the connection string sets OPTION (or OPTIONS) itself. Such a connection is
// made with MariaDB's client library itself (TMariaDbConnection) when every attribute of
// the data source and the string is one it understands (db/mariadb_login.h): the ODBC
// driver (3.1) scans a text once per word of it, which made a long script's run grow with
// the square of its length. Any other attribute (TLS settings, initial statements...), or
// no client library, and the driver connects as before.
//  4. anything else: handed to the driver manager as a data source name, whose error
//     is raised. The empty text fails the same way, without asking the driver manager
//     (it would take it for its default data source).
// Every value put into a connection string is quoted (QuoteConnectionValue). Whenever a
// password goes into one, driver logging is switched off for that connection
// (kNoDriverLogging), and it never appears in an error message.
//
// What is kept and wiped: the password from the login presenter is a TSecret. Once it
// has connected, it is kept with the user name for that database name until the session
// ends, so that a reconnect (the server restarted, a connection found lost) asks nobody;
// only when the server refuses the kept login (an authorization error: SQLSTATE class 28,
// or PostgreSQL's "authentication failed")
// is it wiped and the presenter asked again. A password that failed to connect is wiped
// at once; every connection string built with one is a TSecret overwritten once connected
// (or failed). A connection made with MariaDB's client library keeps its login, password
// in a TSecret, until it is closed: its cancel logs in again to send KILL QUERY. What is
// not: a connection string typed with its password as the
// database name is the user's own text, shown in the alias box, and is kept as the name
// of its connection (the query's DatabaseName, this session's table) until the program
// ends; a password written into a data source's entry (odbc.ini) is read as plain text;
// and the copies the driver manager, the driver and the client library make while
// connecting are theirs.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/login_presenter.h"
#include "db/odbc_connection.h"
#include "db/odbc_handle.h"
#include "db/secret.h"

class TDBConnection;
class TMariaDbApi;
class TSqliteApi;

// Where the engine is loaded from. Tests name missing libraries to see the failure.
struct TEngineLibraries {
    std::string DriverManager = "libodbc.so.2";
    std::string Installer = "libodbcinst.so.2";
    std::string Sqlite = "libsqlite3.so.0";
    // MariaDB's client library, which MariaDB's ODBC driver is built on.
    std::string MariaDb = "libmariadb.so.3";
};

class TSession {
public:
    explicit TSession(TEngineLibraries libraries = {}, TLoginPresenter* presenter = nullptr);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Not owned; nullptr makes every login a cancelled one.
    void SetLoginPresenter(TLoginPresenter* presenter) { FLoginPresenter = presenter; }

    // The data source names the driver manager knows, user and system, in its order.
    // Throws EDatabaseError when the engine cannot be loaded, EDBEngineError when it fails.
    std::vector<std::string> DataSourceNames();

    // Runs text as one request on the connection for databaseName, connecting first when
    // there is none. A connection the engine reports lost is dropped after the failure,
    // so the next request connects again; a kept connection found lost before the
    // request (its server restarted while it sat idle) is replaced before the request is
    // sent, so it never costs a script. text holds no NUL byte (see TQuery::ExecSQL).
    // Throws EDatabaseError / EDBEngineError.
    void Execute(const std::string& databaseName, const std::string& text);

    // Asks the engine to stop the request that Execute is running on another thread
    // (TDBConnection::Cancel); does nothing when none is running. The only member that may
    // be called while another thread is inside Execute.
    void Cancel();
    // Cuts the connection of the request that Execute is running on another thread
    // (TDBConnection::Abort), for a request that ignored Cancel; the session drops that
    // connection when the request returns. Does nothing when none is running.
    void Abort();

    // How long after its last request a kept connection is used again without a check
    // (500 ms: scripts of one run follow each other within it; a later run is checked).
    void SetTrustedFor(std::chrono::steady_clock::duration trustedFor) { FTrustedFor = trustedFor; }

    bool IsConnected(const std::string& databaseName) const;
    int ConnectionCount() const { return static_cast<int>(FConnections.size()); }

private:
    TOdbcApi& Odbc();
    const TSqliteApi& Sqlite();
    std::unique_ptr<TDBConnection> Connect(const std::string& databaseName);
    std::unique_ptr<TDBConnection> ConnectDataSource(const std::string& databaseName, const std::string& dsn);
    // Connects with an ODBC connection string: through the driver, or for MariaDB's
    // driver with MariaDB's client library when it can (OpenMariaDb).
    std::unique_ptr<TDBConnection> OpenConnectionString(std::string_view connectionString,
                                                        TOdbcConnection::TDriverKind kind);
    // The connection that connectionString describes, made with MariaDB's client library;
    // nullptr when the library is missing or an attribute is not one it understands.
    std::unique_ptr<TDBConnection> OpenMariaDb(std::string_view connectionString);
    // The client library, loaded on first use; nullptr when it cannot be loaded.
    const TMariaDbApi* MariaDb();
    std::string DataSourceAttribute(const std::string& dsn, const char* key);
    // Every attribute of the data source dsn, in the order of its section.
    std::vector<std::pair<std::string, std::string>> DataSourceAttributes(const std::string& dsn);
    // The library of a driver given by path or by its name in the driver list.
    std::string DriverLibrary(const std::string& driver);
    // "OPTION=67108864;" for MariaDB's or MySQL's driver unless the data source dsn (may be
    // empty) or connectionString sets an option value; empty otherwise.
    std::string_view MultiStatementOption(const std::string& driverLibrary, const std::string& dsn,
                                          std::string_view connectionString);
    // The driver library of a typed connection string, named by DRIVER or through DSN
    // (that data source's name then goes to dsn); empty when neither names one.
    std::string TypedDriverLibrary(const std::string& connectionString, std::string& dsn);
    std::string FindDataSource(const std::string& databaseName);

    // A login that connected, kept for reconnecting (see the top of this file).
    struct TKeptLogin {
        std::string User;
        TSecret Password;
    };
    // Connects to the data source dsn as user with password.
    std::unique_ptr<TDBConnection> OpenWithLogin(const std::string& dsn, const std::string& user,
                                                 std::string_view password, std::string_view multi,
                                                 TOdbcConnection::TDriverKind kind);

    TEngineLibraries FLibraries;
    TLoginPresenter* FLoginPresenter;
    std::chrono::steady_clock::duration FTrustedFor = std::chrono::milliseconds(500);
    // Declaration order is release order reversed: connections go before the
    // environment, the environment before the libraries it came from.
    std::unique_ptr<TOdbcApi> FOdbc;
    TOdbcHandle FEnvironment;
    std::unique_ptr<TSqliteApi> FSqlite;
    std::unique_ptr<TMariaDbApi> FMariaDb;
    bool FMariaDbLoaded = false; // tried to load it (FMariaDb stays null when that failed)
    // Shared only with a Cancel or Abort under way on another thread: a connection dropped
    // meanwhile goes when that call has returned.
    std::map<std::string, std::shared_ptr<TDBConnection>> FConnections;
    std::map<std::string, TKeptLogin> FKeptLogins; // by database name
    // The connection Execute is running a request on, for Cancel from another thread.
    std::mutex FBusyMutex;
    std::shared_ptr<TDBConnection> FBusy;
};

// The program's default session, made on first use; it lives until the program ends. Each
// program defines it with the login it offers: the window's with the login dialog
// (default_session.cpp), the command line's with the terminal.
TSession& Session();
