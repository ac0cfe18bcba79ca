#pragma once
// The engines the database tests run on: a private driver list and data source lists in
// a temporary directory (named by ODBCSYSINI and ODBCINI before the driver manager is
// loaded, with HOME pointing into it too), SQLite databases in that directory, and, when
// the test script started a throwaway PostgreSQL cluster (PGHOST set) or MariaDB server
// (MARIADB_PORT set), a login of this process's own on each.
#include <string>
#include <vector>

struct TDbTestSetup {
    std::string Dir;                          // temporary directory, removed at exit
    std::string SqliteDsn = "SqliteSys";      // system DSN, SQLite3 ODBC driver
    std::string SqliteUserDsn = "SqliteUser"; // user DSN, SQLite3 ODBC driver
    std::string SqlitePath;                   // the system DSN's database file
    std::string SqliteUserPath;               // the user DSN's database file
    bool HasPostgres = false;
    std::string PgDsn = "PgSys";        // system DSN, no user: the server trusts PGUSER/PGPASSWORD
    std::string PgLoginDsn = "PgLogin"; // user DSN naming LoginRole, with driver logging on
    std::string LoginRole;              // a role of this process
    std::string LoginPassword;          // its password, random, with "}", ";" and "=" in it
    std::string PasswordMark;           // its random middle, the same in any encoding of it
    std::string AppName;                // application_name of PgDsn's connections
    // MariaDB, when the test script started a throwaway server (MARIADB_PORT set).
    bool HasMariaDb = false;
    std::string MariaDsn = "MariaSys";        // system DSN, MariaDB's driver, no user
    std::string MariaLoginDsn = "MariaLogin"; // user DSN naming MariaUser
    std::string MariaUser;                    // a login of this process, password LoginPassword
    std::string MariaConnection;              // "DSN=MariaSys;UID=MariaUser;PWD=..." as typed
    std::vector<std::string> SystemDsns, UserDsns;
};

// Writes the configuration on first use (and creates the login role when PostgreSQL is
// there); every test calls it before touching the engine.
const TDbTestSetup& DbTestSetup();

// Runs sql with psql against the test cluster; returns its unaligned output, trimmed.
// Throws std::runtime_error when psql fails.
std::string Psql(const std::string& sql);

// Runs sql with the mariadb client against the test server as its administrator; returns
// its tab-separated output without column names, trimmed. Throws std::runtime_error when
// the client fails.
std::string MariaSql(const std::string& sql);

// The same for a connection string of the MariaDB driver, port and password included, for
// the server of the test script (user MariaUser).
std::string MariaConnectionString(const std::string& port, const std::string& user,
                                  const std::string& password);

// Runs sql on the SQLite database at path with SQLite's C API and returns the first
// column of the first row as text ("" when there is none).
std::string SqliteValue(const std::string& path, const std::string& sql);

// A unique name for this process (tables in the shared PostgreSQL cluster).
std::string ProcessUniqueName(const std::string& prefix);
