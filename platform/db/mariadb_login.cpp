#include "mariadb_login.h"

#include <charconv>

#include "db/connection_string.h"
#include "vcl/ascii_text.h"

namespace {

// A whole decimal number that fits value; false for anything else.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Applies one attribute to login; false when it is not understood.
bool Apply(TMariaDbLogin& login, std::string_view name, std::string_view value) {
    const std::string key = UpperCaseAscii(std::string(name));
    if (key == "SERVER" || key == "SERVERNAME")
        login.Host = value;
    else if (key == "PORT")
        return ParseNumber(value, login.Port) && login.Port <= 65535;
    else if (key == "DATABASE" || key == "DB")
        login.Database = value;
    else if (key == "UID" || key == "USER")
        login.User = value;
    else if (key == "PWD" || key == "PASSWORD") {
        login.Password.Wipe();
        login.Password.Append(value);
    } else if (key == "SOCKET")
        login.Socket = value;
    else if (key == "CHARSET") {
        if (!value.empty()) login.Charset = value;
    } else if (key == "OPTION" || key == "OPTIONS") {
        unsigned long flags = 0;
        if (!value.empty() && !ParseNumber(value, flags)) return false;
        login.MultiStatements = (flags & kMariaDbMultiStatementsFlag) != 0;
    }
    // What names the connection, not where it goes; the logging switches the session adds
    // for every driver (the client library writes no log); and never prompting, which is
    // all this program does.
    else if (key != "DRIVER" && key != "DSN" && key != "DESCRIPTION" && key != "COMMLOG" && key != "DEBUG" &&
             key != "NO_PROMPT")
        return false;
    return true;
}

} // namespace

std::optional<TMariaDbLogin>
MariaDbLoginOf(const std::vector<std::pair<std::string, std::string>>& dataSource,
               std::string_view connectionString) {
    TMariaDbLogin login;
    bool understood = true;
    for (const auto& [name, value] : dataSource) understood = understood && Apply(login, name, value);
    ForEachConnectionAttribute(connectionString, [&](std::string_view name, std::string_view value) {
        understood = understood && Apply(login, name, value);
    });
    if (!understood) return std::nullopt;
    return login;
}
