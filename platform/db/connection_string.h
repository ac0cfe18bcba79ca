#pragma once
// Building ODBC connection strings safely.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "db/secret.h"

// value as an ODBC attribute value. A value of plain characters (letters, digits and
// "_.-@$#/:+") goes as it is; any other is enclosed in braces with each "}" doubled, so
// that no ";", "=", blank or brace in it can end the value or add an attribute. Plain
// values stay bare because some drivers (the PostgreSQL one, for its user name) take
// the braces of a braced value as part of the value.
std::string QuoteConnectionValue(std::string_view value);
// The same, appended to a connection string that holds a password.
void AppendConnectionValue(TSecret& connectionString, std::string_view value);

// Calls visit(name, value) for each attribute of the connection string in order: the name
// without the blanks around it, the value with its braces removed and "}}" undone. The
// value's buffer is wiped after the call (it may be a password).
void ForEachConnectionAttribute(
    std::string_view connectionString,
    const std::function<void(std::string_view name, std::string_view value)>& visit);

// The value of the first attribute named key (ignoring case and blanks around the key)
// in the connection string, braces removed and "}}" undone; nullopt when there is none.
std::optional<std::string> ConnectionAttribute(std::string_view connectionString, std::string_view key);

// True when the connection string (as typed) has a PWD or PASSWORD attribute.
bool HasPasswordAttribute(std::string_view connectionString);

// Appended to every connection string that carries a password: the PostgreSQL driver
// (and others that know them) must not write statements and the connection string,
// password included, to its world-readable log files.
inline constexpr std::string_view kNoDriverLogging = "CommLog=0;Debug=0";
