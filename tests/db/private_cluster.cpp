#include "private_cluster.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    const int result = pclose(pipe);
    if (status) *status = result;
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

// A port no one listens on now, chosen by the kernel, so that clusters made at the same
// moment by other test processes do not race for the same next port.
std::string FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return std::to_string(ntohs(address.sin_port));
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool TPrivateCluster::Available() {
    if (std::system("command -v pg_virtualenv >/dev/null 2>&1 && command -v pg_ctlcluster "
                    ">/dev/null 2>&1") != 0)
        return false;
    std::error_code error; // no /usr/lib/postgresql: no server
    for (fs::directory_iterator it("/usr/lib/postgresql", error); !error && it != fs::directory_iterator();
         it.increment(error))
        if (fs::exists(it->path() / "bin" / "pg_ctl", error)) return true;
    return false;
}

TPrivateCluster::TPrivateCluster() {
    char pattern[] = "/tmp/vextal-pgcluster-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    FDir = pattern;
    const std::string envFile = FDir + "/env";
    const std::string port = FreePort();

    // Close-on-exec: a server started later by pg_ctlcluster must not hold the write end,
    // or pg_virtualenv's command would never see it close.
    int release[2];
    if (pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    FPid = fork();
    if (FPid == 0) {
        close(release[1]);
        dup2(release[0], STDIN_FILENO); // the duplicate stays open across exec
        // The shared cluster's variables must not leak into the new one.
        for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE",
                                 "PG_CLUSTER_CONF_ROOT", "PGSYSCONFDIR", "PGVERSION", "PG_CONFIG"})
            unsetenv(name);
        setenv("PGPORT", port.c_str(), 1);
        const std::string script =
            "env > " + envFile + ".part && mv " + envFile + ".part " + envFile + " && cat >/dev/null";
        const std::string log = FDir + "/pg_virtualenv.log";
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execlp("pg_virtualenv", "pg_virtualenv", "-t", "-o", "listen_addresses=localhost", "--", "sh", "-c",
               script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(release[0]);
    FRelease = release[1];

    // Creating a cluster takes a few seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(envFile)) {
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            std::ifstream log(FDir + "/pg_virtualenv.log");
            std::stringstream text;
            text << log.rdbuf();
            throw std::runtime_error("pg_virtualenv failed: " + text.str());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("pg_virtualenv did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::map<std::string, std::string> env;
    std::ifstream in(envFile);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    FVersion = env["PGVERSION"];
    FConfRoot = env["PG_CLUSTER_CONF_ROOT"];
    FPort = env["PGPORT"];
    FUser = env["PGUSER"];
    FPassword = env["PGPASSWORD"];
    if (FVersion.empty() || FConfRoot.empty() || FPort.empty())
        throw std::runtime_error("pg_virtualenv exported no cluster");
}

TPrivateCluster::~TPrivateCluster() {
    if (FRelease >= 0) close(FRelease); // pg_virtualenv's command ends; it drops the cluster
    if (FPid > 0) {
        int status;
        waitpid(FPid, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(FDir, ignored);
}

std::string TPrivateCluster::Env() const {
    return "PG_CLUSTER_CONF_ROOT=" + ShellQuote(FConfRoot) + " PGHOST=localhost PGPORT=" + FPort +
           " PGUSER=" + ShellQuote(FUser) + " PGPASSWORD=" + ShellQuote(FPassword) + " PGDATABASE=postgres ";
}

void TPrivateCluster::Control(const std::string& action) {
    int status = 0;
    const std::string output =
        Output(Env() + "pg_ctlcluster " + FVersion + " regress " + action + " 2>&1", &status);
    if (status != 0) throw std::runtime_error("pg_ctlcluster " + action + " failed: " + output);
}

void TPrivateCluster::Stop() { Control("stop -m fast"); }
void TPrivateCluster::Start() { Control("start"); }

std::string TPrivateCluster::Psql(const std::string& sql) const {
    int status = 0;
    const std::string output =
        Output(Env() + "psql -X -q -tA -v ON_ERROR_STOP=1 -c " + ShellQuote(sql) + " 2>&1", &status);
    if (status != 0) throw std::runtime_error("psql failed: " + output);
    return output;
}

std::string TPrivateCluster::ConnectionString() const {
    return "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so;Servername=localhost;Port=" + FPort +
           ";Database=postgres;Username=" + FUser + ";Password=" + FPassword;
}
