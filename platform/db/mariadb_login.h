#pragma once
// Where and as whom a MariaDB connection is made, read from the attributes that MariaDB's
// ODBC driver would have been given: those of the data source, then those of the
// connection string, which win (as in ODBC). Only the attributes below are understood;
// a data source or string with any other (TLS settings, initial statements, timeouts...)
// is left to the ODBC driver, which knows them all.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/secret.h"

struct TMariaDbLogin {
    std::string Host;                // SERVER or SERVERNAME; empty: this machine
    unsigned Port = 0;               // PORT; 0: the library's default
    std::string Database;            // DATABASE or DB
    std::string User;                // UID or USER
    TSecret Password;                // PWD or PASSWORD
    std::string Socket;              // SOCKET: a local server's socket file
    std::string Charset = "utf8mb4"; // CHARSET
    // From OPTION (or OPTIONS), the driver's flags: 67108864 sends a text of several
    // statements as it is. The session asks for it unless the user set an option value.
    bool MultiStatements = false;
};

// The driver's option flag for multi-statement texts.
inline constexpr unsigned long kMariaDbMultiStatementsFlag = 67108864;

// The login the attributes describe, or nullopt when one of them is not understood here
// or has a value that is not (a port or option value that is not a number).
std::optional<TMariaDbLogin>
MariaDbLoginOf(const std::vector<std::pair<std::string, std::string>>& dataSource,
               std::string_view connectionString);
