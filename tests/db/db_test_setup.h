#pragma once
// The engines the database tests run on: a private driver list and data source lists in
// a temporary directory (named by ODBCSYSINI and ODBCINI before the driver manager is
// loaded), SQLite databases in that directory, and, when the test script started a
// throwaway PostgreSQL cluster (PGHOST set), a login role of this process's own.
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
    std::vector<std::string> SystemDsns, UserDsns;
};

// Writes the configuration on first use (and creates the login role when PostgreSQL is
// there); every test calls it before touching the engine.
const TDbTestSetup& DbTestSetup();

// Runs sql with psql against the test cluster; returns its unaligned output, trimmed.
// Throws std::runtime_error when psql fails.
std::string Psql(const std::string& sql);

// Runs sql on the SQLite database at path with SQLite's C API and returns the first
// column of the first row as text ("" when there is none).
std::string SqliteValue(const std::string& path, const std::string& sql);

// A unique name for this process (tables in the shared PostgreSQL cluster).
std::string ProcessUniqueName(const std::string& prefix);
