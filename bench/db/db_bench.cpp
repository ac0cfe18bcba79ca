// Runs the Vextal side and the plain peer side by side, each run in a child process of
// its own, and prints the ratios Vextal / peer:
//   - per script: 1000 one-statement files through TQuery vs. a C loop on one connection;
//   - one 20 MB single-INSERT script (192,876 rows): time and peak memory (maxrss).
// SQLite always; PostgreSQL when PGHOST is set (e.g. under pg_virtualenv).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_scripts.h"
#include "child_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 3;

struct Engine {
    std::string name;   // "sqlite" or "pg"
    std::string target; // database path or connection string
    std::string reset;  // shell command giving a fresh, empty table set
};

void Compare(const Engine& engine, const std::string& vextal, const std::string& peer,
             const std::string& filesDir, const std::string& bigFile) {
    ChildOutcome best[2][2]; // [scenario][side]: min time, max memory seen
    for (auto& s : best)
        for (auto& o : s) o.seconds = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const std::string& exe = side == 0 ? vextal : peer;
            Shell(engine.reset);
            ChildOutcome perFile = RunChild(
                {exe, "perfile", engine.name, engine.target, filesDir, std::to_string(kScriptFiles)});
            Shell(engine.reset);
            ChildOutcome big = RunChild({exe, "big", engine.name, engine.target, bigFile});
            best[0][side].seconds = std::min(best[0][side].seconds, perFile.seconds);
            best[1][side].seconds = std::min(best[1][side].seconds, big.seconds);
            best[1][side].maxrssKb = std::max(best[1][side].maxrssKb, big.maxrssKb);
        }
    }
    std::printf("%s: per script   vextal %.1f us  peer %.1f us  ratio %.3f\n", engine.name.c_str(),
                best[0][0].seconds / kScriptFiles * 1e6, best[0][1].seconds / kScriptFiles * 1e6,
                best[0][0].seconds / best[0][1].seconds);
    std::printf("%s: 20 MB script vextal %.3f s  peer %.3f s  ratio %.3f\n", engine.name.c_str(),
                best[1][0].seconds, best[1][1].seconds, best[1][0].seconds / best[1][1].seconds);
    std::printf("%s: peak memory  vextal %ld KiB  peer %ld KiB  ratio %.3f\n", engine.name.c_str(),
                best[1][0].maxrssKb, best[1][1].maxrssKb,
                static_cast<double>(best[1][0].maxrssKb) / static_cast<double>(best[1][1].maxrssKb));
}

} // namespace

int main() {
    fs::path self = fs::canonical("/proc/self/exe").parent_path();
    std::string vextal = (self / "db_bench_vextal").string();
    std::string peer = (self / "db_bench_peer").string();

    char pattern[] = "/tmp/vextal-db-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    fs::path dir = pattern;
    fs::path files = dir / "files";
    WriteScriptFiles(files, kScriptFiles, false);
    fs::path big = dir / "big.sql";
    WriteBigScript(big);
    std::printf("20 MB script: %.1f MB, %d rows; %d rounds, best of each side\n",
                static_cast<double>(fs::file_size(big)) / 1e6, kBigRows, kRounds);

    std::string db = (dir / "bench.db").string();
    Compare({"sqlite", db, "rm -f " + db + " && sqlite3 " + db + " '" + CreateTablesSql() + "'"}, vextal,
            peer, files.string(), big.string());

    const std::string connection = PostgresConnectionString();
    if (!connection.empty()) {
        Compare({"pg", connection,
                 "psql -X -q -c 'drop table if exists small_t, big_t; " + CreateTablesSql() + "'"},
                vextal, peer, files.string(), big.string());
    } else {
        std::printf("pg: skipped (PGHOST is not set; run under pg_virtualenv)\n");
    }
    fs::remove_all(dir);
    return 0;
}
