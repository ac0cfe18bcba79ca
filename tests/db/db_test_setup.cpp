/*
 * Prepares, once per process, the private ODBC configuration and server logins that database tests
 * connect through, and offers helpers that run SQL outside the ODBC layer. The first DbTestSetup
 * call writes the ini files, points the environment at them, creates the logins through Psql and
 * MariaSql, and then registers the exit cleanup. Cleanup reaches the finished setup through a
 * file-level pointer. The environment has to be set before the driver manager reads its
 * configuration, so tests ask for the setup first.
 */
#include "db_test_setup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "db/connection_string.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
constexpr const char* kPgDriver = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
constexpr const char* kMariaDriver = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";

// An unset variable and an empty one both give "", so callers test only for emptiness. Building a
// std::string from getenv's null result would be undefined.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Each byte becomes two digits, zero-padded, so RandomHex(8) returns 16 characters. The buffer's
// third char holds the terminator.
std::string RandomHex(int bytes) {
    std::random_device device;
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(device() & 0xFF));
        out += buf;
    }
    return out;
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

const TDbTestSetup* gSetup = nullptr; // the one of this test process, once made

// Runs as an exit handler, where an escaping exception would end the process through
// std::terminate. Each drop therefore swallows its own failure, which also lets the later steps go
// ahead.
void Cleanup() {
    if (!gSetup) return;
    if (gSetup->HasPostgres) {
        try {
            Psql("drop role if exists " + gSetup->LoginRole);
        } catch (...) {
        }
    }
    if (gSetup->HasMariaDb) {
        try {
            MariaSql("drop user if exists '" + gSetup->MariaUser + "'@'127.0.0.1'");
        } catch (...) {
        }
    }
    std::error_code ignored;
    fs::remove_all(gSetup->Dir, ignored);
}

TDbTestSetup MakeSetup() {
    TDbTestSetup setup;
    TDbTestSetup* s = &setup;
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vextal-db-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    s->Dir = pattern;
    s->SqlitePath = s->Dir + "/system.db";
    s->SqliteUserPath = s->Dir + "/user.db";
    s->HasPostgres = !Env("PGHOST").empty();
    s->LoginRole = ProcessUniqueName("vextal_login");
    s->PasswordMark = RandomHex(8);
    // Unquoted in a connection string, this password would end at its first semicolon and
    // CommLog=1 would be read as an attribute of its own. The hex parts add no quote characters,
    // which the SQL literals below rely on.
    s->LoginPassword = "pw}" + s->PasswordMark + ";CommLog=1;x={" + RandomHex(4);
    s->AppName = ProcessUniqueName("vextal_app");
    s->HasMariaDb = !Env("MARIADB_PORT").empty() && !Env("MARIADB_DEFAULTS_FILE").empty();
    s->MariaUser = ProcessUniqueName("vx_login");

    // The PostgreSQL driver registered as Debian registers it: with CommLog=1, so the
    // tests show that a password never reaches its log files. Its logs go into the tests'
    // folder (Logdir, read from this section), which goes at exit, not into /tmp itself.
    fs::create_directories(s->Dir + "/driver-logs");
    Write(s->Dir + "/odbcinst.ini", std::string("[SQLite3]\nDriver=") + kSqliteDriver +
                                        "\n\n[PostgreSQL Unicode]\nDriver=" + kPgDriver +
                                        "\nDebug=0\nCommLog=1\nLogdir=" + s->Dir +
                                        "/driver-logs\n\n[MariaDB Unicode]\nDriver=" + kMariaDriver + "\n");

    // System entries give the driver's library path, while user entries name a section of
    // odbcinst.ini, so both ways of finding a driver are in use.
    std::string system =
        "[" + s->SqliteDsn + "]\nDriver=" + kSqliteDriver + "\nDatabase=" + s->SqlitePath + "\n\n";
    s->SystemDsns.push_back(s->SqliteDsn);
    system += std::string("[SqliteNoDb]\nDriver=") + kSqliteDriver + "\n\n";
    s->SystemDsns.push_back("SqliteNoDb");
    std::string user = "[" + s->SqliteUserDsn + "]\nDriver=SQLite3\nDatabase=" + s->SqliteUserPath + "\n\n";
    s->UserDsns.push_back(s->SqliteUserDsn);
    std::string server =
        "Servername=" + Env("PGHOST") + "\nPort=" + Env("PGPORT") + "\nDatabase=" + Env("PGDATABASE") + "\n";
    if (s->HasPostgres) {
        system += "[" + s->PgDsn + "]\nDriver=" + kPgDriver + "\n" + server +
                  "pqopt=application_name=" + s->AppName + "\n\n";
        // The entry names the role but holds no password, so a connection through it must supply
        // one.
        user += "[" + s->PgLoginDsn + "]\nDriver=PostgreSQL Unicode\n" + server + "Username=" + s->LoginRole +
                "\nCommLog=1\nDebug=1\n\n";
    } else {
        // Listed all the same, so the alias list shows the same names either way.
        system += "[" + s->PgDsn + "]\nDriver=" + kPgDriver + "\n\n";
        user += "[" + s->PgLoginDsn + "]\nDriver=PostgreSQL Unicode\nUsername=nobody\n\n";
    }
    s->SystemDsns.push_back(s->PgDsn);
    s->UserDsns.push_back(s->PgLoginDsn);
    // Named by its host and port only: the MariaDB driver has no environment variables
    // for a user, so scripts on it connect with MariaConnection or through MariaLoginDsn.
    const std::string mariaServer =
        "Server=127.0.0.1\nPort=" + Env("MARIADB_PORT") + "\nDatabase=" + Env("MARIADB_DATABASE") + "\n";
    // Written with or without a MariaDB server, so both names are always listed; Port is left
    // empty when MARIADB_PORT is unset.
    system += "[" + s->MariaDsn + "]\nDriver=" + kMariaDriver + "\n" + mariaServer + "\n";
    user += "[" + s->MariaLoginDsn + "]\nDriver=MariaDB Unicode\n" + mariaServer + "User=" + s->MariaUser +
            "\n\n";
    s->SystemDsns.push_back(s->MariaDsn);
    s->UserDsns.push_back(s->MariaLoginDsn);
    s->MariaConnection = "DSN=" + s->MariaDsn + ";UID=" + s->MariaUser +
                         ";PWD=" + QuoteConnectionValue(s->LoginPassword) + ";";
    Write(s->Dir + "/odbc.ini", system);
    Write(s->Dir + "/user-odbc.ini", user);
    // A home of the tests' own: nothing a driver or its client library might read from
    // the user's home (~/.odbc.ini, ~/.my.cnf) takes part.
    fs::create_directories(s->Dir + "/home");
    setenv("HOME", (s->Dir + "/home").c_str(), 1);
    // unixODBC looks for odbcinst.ini and the system odbc.ini by those names in the ODBCSYSINI
    // directory, while ODBCINI gives the full path of the user's file. Renaming either system file
    // above would hide it.
    setenv("ODBCSYSINI", s->Dir.c_str(), 1);
    setenv("ODBCINI", (s->Dir + "/user-odbc.ini").c_str(), 1);

    if (s->HasPostgres) {
        std::string quoted = s->LoginPassword; // holds no single quote
        // Process numbers get reused, so a role of the same name may remain from a run that never
        // cleaned up; without the drop, create role would then fail.
        Psql("drop role if exists " + s->LoginRole + ";\ncreate role " + s->LoginRole + " login password '" +
             quoted + "'");
    }
    if (s->HasMariaDb) {
        const std::string who = "'" + s->MariaUser + "'@'127.0.0.1'";
        MariaSql("drop user if exists " + who + ";\ncreate user " + who + " identified by '" +
                 s->LoginPassword + "';\ngrant all privileges on *.* to " + who);
    }
    return setup;
}

// A file holding text, removed when the object goes.
struct TScratchFile {
    explicit TScratchFile(const std::string& text) {
        char pattern[] = "/tmp/vextal-sql-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        // mkstemp has already created the file under a unique name; Write opens it again by path,
        // so the descriptor isn't needed.
        close(fd);
        Path = pattern;
        Write(Path, text);
    }
    ~TScratchFile() { std::remove(Path.c_str()); }
    std::string Path;
};

} // namespace

const TDbTestSetup& DbTestSetup() {
    // A function-local static is built once, even with concurrent first calls. If MakeSetup
    // throws, nothing is kept and the next call tries again.
    static const TDbTestSetup setup = MakeSetup();
    // Registered after the setup is complete, so it runs before the setup is destroyed.
    static const bool cleanupRegistered = [] {
        gSetup = &setup;
        return std::atexit(Cleanup) == 0;
    }();
    (void)cleanupRegistered;
    return setup;
}

// The name depends only on prefix and process number: in process 4242, "vextal_app" gives
// "vextal_app_4242" on every call. A test needing two names must pass two prefixes.
std::string ProcessUniqueName(const std::string& prefix) { return prefix + "_" + std::to_string(getpid()); }

std::string MariaSql(const std::string& sql) {
    // The SQL reaches the client by redirection from a file, so its quotes never need shell
    // escaping. The object must outlive the command, since its destructor removes the file.
    TScratchFile file(sql);
    return CommandOutput("mariadb --defaults-file=\"$MARIADB_DEFAULTS_FILE\" -N -B < " + file.Path,
                         "mariadb");
}

// Names the driver by library path, so no data source entry is involved. Only the password is
// quoted; port and user go in as given.
std::string MariaConnectionString(const std::string& port, const std::string& user,
                                  const std::string& password) {
    return std::string("Driver=") + kMariaDriver + ";Server=127.0.0.1;Port=" + port + ";UID=" + user +
           ";PWD=" + QuoteConnectionValue(password) + ";";
}

std::string Psql(const std::string& sql) {
    char pattern[] = "/tmp/vextal-psql-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    Write(pattern, sql);
    // ON_ERROR_STOP makes psql stop at the first failing statement with a nonzero status; without
    // it, a script with errors could still count as success. -X skips the startup file, and 2>&1
    // puts error messages into the output used for the exception.
    std::string command = std::string("psql -X -q -tA -v ON_ERROR_STOP=1 -f ") + pattern + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run psql");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    // pclose waits for psql to end, so the script file is removed only after psql has finished
    // with it.
    int status = pclose(pipe);
    std::remove(pattern);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    if (status != 0) throw std::runtime_error("psql failed: " + output);
    return output;
}

std::string SqliteValue(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Read-only mode makes a missing database an error instead of creating an empty file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(error);
    }
    // A NULL in the first column gives "", the same as no row. The text is copied here because
    // finalizing the statement invalidates SQLite's pointer.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}
