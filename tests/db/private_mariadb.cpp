#include "private_mariadb.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "db_test_setup.h"

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    *status = pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool TPrivateMariaDb::Available() {
    return fs::exists(VEXTAL_MARIADB_VIRTUALENV) &&
           (fs::exists("/usr/sbin/mariadbd") || std::system("command -v mariadbd >/dev/null 2>&1") == 0) &&
           std::system(
               "command -v mariadb-install-db >/dev/null 2>&1 && command -v mariadb >/dev/null 2>&1") == 0;
}

TPrivateMariaDb::TPrivateMariaDb() {
    char pattern[] = "/tmp/vextal-mariadb-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    FDir = pattern;
    const std::string envFile = FDir + "/env";

    // Close-on-exec: the server started by the script must not hold the write end.
    int release[2];
    if (pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    FPid = fork();
    if (FPid == 0) {
        close(release[1]);
        dup2(release[0], STDIN_FILENO);
        const std::string script =
            "env > " + envFile + ".part && mv " + envFile + ".part " + envFile + " && cat >/dev/null";
        const std::string log = FDir + "/mariadb-virtualenv.log";
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execl(VEXTAL_MARIADB_VIRTUALENV, VEXTAL_MARIADB_VIRTUALENV, "--", "sh", "-c", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(release[0]);
    FRelease = release[1];

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(envFile)) {
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            std::ifstream log(FDir + "/mariadb-virtualenv.log");
            std::stringstream text;
            text << log.rdbuf();
            throw std::runtime_error("mariadb-virtualenv failed: " + text.str());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("mariadb-virtualenv did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::map<std::string, std::string> env;
    std::ifstream in(envFile);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    FPort = env["MARIADB_PORT"];
    FUser = env["MARIADB_USER"];
    FPassword = env["MARIADB_PASSWORD"];
    FDatabase = env["MARIADB_DATABASE"];
    FDefaultsFile = env["MARIADB_DEFAULTS_FILE"];
    FControl = env["MARIADB_CTL"];
    if (FPort.empty() || FControl.empty()) throw std::runtime_error("mariadb-virtualenv exported no server");
}

TPrivateMariaDb::~TPrivateMariaDb() {
    if (FRelease >= 0) close(FRelease); // the script's command ends; it removes the server
    if (FPid > 0) {
        int status;
        waitpid(FPid, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(FDir, ignored);
}

void TPrivateMariaDb::Stop() {
    int status = 0;
    const std::string output = Output(FControl + " stop 2>&1", &status);
    if (status != 0) throw std::runtime_error("stopping the server failed: " + output);
}

void TPrivateMariaDb::Start() {
    int status = 0;
    const std::string output = Output(FControl + " start 2>&1", &status);
    if (status != 0) throw std::runtime_error("starting the server failed: " + output);
}

std::string TPrivateMariaDb::Sql(const std::string& sql) const {
    int status = 0;
    const std::string output = Output("mariadb --defaults-file=" + ShellQuote(FDefaultsFile) + " -N -B -e " +
                                          ShellQuote(sql) + " 2>&1",
                                      &status);
    if (status != 0) throw std::runtime_error("mariadb failed: " + output);
    return output;
}

std::string TPrivateMariaDb::ConnectionString() const {
    return MariaConnectionString(FPort, FUser, FPassword) + "Database=" + FDatabase + ";";
}
