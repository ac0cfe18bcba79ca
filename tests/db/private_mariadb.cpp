/*
 * Runs a private MariaDB server through the mariadb-virtualenv script. The constructor copies the
 * variables the script exported, and the other methods build shell commands or an ODBC connection
 * string from them.
 */
#include "private_mariadb.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "db_test_setup.h"
#include "shell_command.h"

namespace fs = std::filesystem;

bool TPrivateMariaDb::Available() {
    // /usr/sbin is tried by path because an ordinary user's PATH may lack it.
    return fs::exists(VEXTAL_MARIADB_VIRTUALENV) &&
           (fs::exists("/usr/sbin/mariadbd") || std::system("command -v mariadbd >/dev/null 2>&1") == 0) &&
           std::system(
               "command -v mariadb-install-db >/dev/null 2>&1 && command -v mariadb >/dev/null 2>&1") == 0;
}

TPrivateMariaDb::TPrivateMariaDb()
    : FWrapper(VEXTAL_MARIADB_VIRTUALENV, {}), FPort(FWrapper.Variable("MARIADB_PORT")),
      FUser(FWrapper.Variable("MARIADB_USER")), FPassword(FWrapper.Variable("MARIADB_PASSWORD")),
      FDatabase(FWrapper.Variable("MARIADB_DATABASE")),
      FDefaultsFile(FWrapper.Variable("MARIADB_DEFAULTS_FILE")), FControl(FWrapper.Variable("MARIADB_CTL")) {
    // Without the control command neither Stop nor Start could work.
    if (FPort.empty() || FControl.empty()) throw std::runtime_error("mariadb-virtualenv exported no server");
}

void TPrivateMariaDb::Stop() { CommandOutput(FControl + " stop", "stopping the server"); }

void TPrivateMariaDb::Start() { CommandOutput(FControl + " start", "starting the server"); }

std::string TPrivateMariaDb::Sql(const std::string& sql) const {
    // The client accepts --defaults-file only as its first option. -N drops the column names and
    // -B separates values with tabs.
    return CommandOutput(
        "mariadb --defaults-file=" + ShellQuote(FDefaultsFile) + " -N -B -e " + ShellQuote(sql), "mariadb");
}

std::string TPrivateMariaDb::ConnectionString() const {
    // Database is appended directly, so the string before it has to end with a semicolon.
    return MariaConnectionString(FPort, FUser, FPassword) + "Database=" + FDatabase + ";";
}
