#include "private_mariadb.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "db_test_setup.h"

namespace fs = std::filesystem;

bool TPrivateMariaDb::Available() {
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
    if (FPort.empty() || FControl.empty()) throw std::runtime_error("mariadb-virtualenv exported no server");
}

void TPrivateMariaDb::Stop() {
    int status = 0;
    const std::string output = CommandOutput(FControl + " stop 2>&1", &status);
    if (status != 0) throw std::runtime_error("stopping the server failed: " + output);
}

void TPrivateMariaDb::Start() {
    int status = 0;
    const std::string output = CommandOutput(FControl + " start 2>&1", &status);
    if (status != 0) throw std::runtime_error("starting the server failed: " + output);
}

std::string TPrivateMariaDb::Sql(const std::string& sql) const {
    int status = 0;
    const std::string output = CommandOutput("mariadb --defaults-file=" + ShellQuote(FDefaultsFile) +
                                                 " -N -B -e " + ShellQuote(sql) + " 2>&1",
                                             &status);
    if (status != 0) throw std::runtime_error("mariadb failed: " + output);
    return output;
}

std::string TPrivateMariaDb::ConnectionString() const {
    return MariaConnectionString(FPort, FUser, FPassword) + "Database=" + FDatabase + ";";
}
