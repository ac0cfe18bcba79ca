/*
 * Runs a PostgreSQL server inside a wrapped pg_virtualenv and drives it from outside with shell
 * commands. The constructor picks a free port, starts the wrapper and copies the variables it
 * exported; the wrapper must be initialised before the fields read from it. Those fields then feed
 * Env, the prefix that points both Control and Psql at this cluster, and ConnectionString, which
 * reaches the same server through ODBC.
 */
#include "private_cluster.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

// A port no one listens on now, chosen by the kernel, so that clusters made at the same
// moment by other test processes do not race for the same next port.
std::string FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so bind asks for port 0 and the kernel picks one; getsockname then
    // reads back which.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return std::to_string(ntohs(address.sin_port));
}

} // namespace

bool TPrivateCluster::Available() {
    if (std::system("command -v pg_virtualenv >/dev/null 2>&1 && command -v pg_ctlcluster "
                    ">/dev/null 2>&1") != 0)
        return false;
    // With an error_code the filesystem calls report a missing directory instead of throwing, and
    // the loop ends at once.
    std::error_code error; // no /usr/lib/postgresql: no server
    // Each entry is a version's directory; one holding bin/pg_ctl is enough.
    for (fs::directory_iterator it("/usr/lib/postgresql", error); !error && it != fs::directory_iterator();
         it.increment(error))
        if (fs::exists(it->path() / "bin" / "pg_ctl", error)) return true;
    return false;
}

// The shared cluster's variables must not leak into the new one.
TPrivateCluster::TPrivateCluster()
    : FWrapper("pg_virtualenv", {"-t", "-o", "listen_addresses=localhost"},
               {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE", "PG_CLUSTER_CONF_ROOT",
                "PGSYSCONFDIR", "PGVERSION", "PG_CONFIG"},
               {{"PGPORT", FreePort()}}),
      FVersion(FWrapper.Variable("PGVERSION")), FConfRoot(FWrapper.Variable("PG_CLUSTER_CONF_ROOT")),
      FPort(FWrapper.Variable("PGPORT")), FUser(FWrapper.Variable("PGUSER")),
      FPassword(FWrapper.Variable("PGPASSWORD")) {
    // An empty version would vanish from the command line in Control, and "regress" would be read
    // in its place.
    if (FVersion.empty() || FConfRoot.empty() || FPort.empty())
        throw std::runtime_error("pg_virtualenv exported no cluster");
}

std::string TPrivateCluster::Env() const {
    // The trailing blank lets a command follow directly.
    return "PG_CLUSTER_CONF_ROOT=" + ShellQuote(FConfRoot) + " PGHOST=localhost PGPORT=" + FPort +
           " PGUSER=" + ShellQuote(FUser) + " PGPASSWORD=" + ShellQuote(FPassword) + " PGDATABASE=postgres ";
}

void TPrivateCluster::Control(const std::string& action) {
    // "regress" is the name pg_virtualenv gives its cluster.
    CommandOutput(Env() + "pg_ctlcluster " + FVersion + " regress " + action, "pg_ctlcluster " + action);
}

void TPrivateCluster::Stop() { Control("stop -m fast"); }
void TPrivateCluster::Start() { Control("start"); }

std::string TPrivateCluster::Psql(const std::string& sql) const {
    // -X ignores the user's psqlrc, -tA leaves bare values without headers or alignment, and
    // ON_ERROR_STOP makes a failed statement a failed command.
    return CommandOutput(Env() + "psql -X -q -tA -v ON_ERROR_STOP=1 -c " + ShellQuote(sql), "psql");
}

std::string TPrivateCluster::ConnectionString() const {
    return "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so;Servername=localhost;Port=" + FPort +
           ";Database=postgres;Username=" + FUser + ";Password=" + FPassword;
}
