// Reading a failed request's diagnostics for the connection's health: records that say
// the connection is lost, and records that show the server answered (so the driver need
// not be asked, which costs some drivers a round trip).
#include <gtest/gtest.h>

#include "db/odbc_connection.h"

namespace {

// The state goes in three places: SqlState, the bracketed start of the message and the last field
// of Error. Record("42S02", "Table 'db.t' doesn't exist", 1146) has a message starting "[42S02]
// Table". Leaving out native gives 0, which stands for no server code in these cases.
TOdbcDiagRecord Record(const std::string& state, const std::string& text, int native = 0) {
    TOdbcDiagRecord r;
    r.SqlState = state;
    r.Error = {EngineErrorCode(state), native, "[" + state + "] " + text, state};
    return r;
}

// The two flags are separate expectations. Both false means the records settle nothing, as with a
// timeout or no records at all; no case expects both true.
struct HealthCase {
    const char* what;
    std::vector<TOdbcDiagRecord> records;
    bool lost;
    bool serverAnswered;
};

TEST(ConnectionHealth, DiagnosticsSayWhetherTheConnectionIsLostOrCarriedAnAnswer) {
    // HY000 with native code 0 appears both as lost and as not lost, so the state alone can't
    // decide it: only the message text differs.
    const HealthCase cases[] = {
        {"no such table", {Record("42S02", "Table 'db.t' doesn't exist", 1146)}, false, true},
        {"unique violation", {Record("23505", "duplicate key value")}, false, true},
        {"deadlock", {Record("40001", "Deadlock found")}, false, true},
        {"communication link failure", {Record("08S01", "Lost connection to server", 2013)}, true, false},
        {"connection failure", {Record("08006", "could not receive data")}, true, false},
        {"server shut down",
         {Record("57P01", "terminating connection due to administrator command")},
         true,
         false},
        {"socket closed, general error",
         {Record("HY000", "server closed the connection unexpectedly")},
         true,
         false},
        {"general error without a server code", {Record("HY000", "Unknown column 'x'")}, false, false},
        {"warning and a general error", {Record("01000", "note"), Record("HY000", "failed")}, false, false},
        {"driver manager", {Record("IM002", "Data source name not found")}, false, false},
        {"timeout", {Record("HYT00", "Timeout expired")}, false, false},
        {"malformed state", {Record("4", "odd driver")}, false, false},
        {"no records", {}, false, false},
    };
    for (const HealthCase& c : cases) {
        // EXPECT lets the remaining cases run after a mismatch, and the streamed label names the
        // failing one.
        EXPECT_EQ(ReportsLostConnection(c.records), c.lost) << c.what;
        EXPECT_EQ(ServerAnsweredStatement(c.records), c.serverAnswered) << c.what;
    }
}

} // namespace
