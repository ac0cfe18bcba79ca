#pragma once
// The scripts every script-run benchmark runs, written in one place so that all sides of
// every ratio read the same bytes, and the settings each side applies before timing.
//
// Sides are separate programs given the same command line:
//   <side> perfile <engine> <target> <dir> <count> [log]   run dir/0.sql .. dir/<count-1>.sql
//   <side> big     <engine> <target> <file>                run one large script
// engine: "sqlite" (target: database path) or "pg" (target: ODBC connection string).
// Without a log every failing script is fatal; with one, each failure appends a line to it.
// Each side prints "seconds=<wall> cpu=<cpu> rss_before=<KiB>" for the timed part.
#include <filesystem>
#include <string>

inline constexpr int kScriptFiles = 1000;
inline constexpr int kBigRows = 192876; // makes the single INSERT about 20 MB

// dir/0.sql .. dir/<count-1>.sql, one INSERT into small_t each; with everySecondFails
// every odd-numbered file inserts into a table that does not exist.
void WriteScriptFiles(const std::filesystem::path& dir, int count, bool everySecondFails);

// One INSERT of kBigRows rows into big_t.
void WriteBigScript(const std::filesystem::path& file);

// The tables the scripts write to, as one SQL text for either engine.
std::string CreateTablesSql();

// No waiting for the disk on any side: SQLite's per-connection pragma; PostgreSQL's
// session setting (the role default is set too, for sides that cannot issue it).
std::string DurabilitySql(const std::string& engine);

// ODBC connection string for the cluster named by PGHOST/PGPORT/PGDATABASE; empty when
// PGHOST is not set. User and password come from libpq's environment (PGUSER, PGPASSWORD).
std::string PostgresConnectionString();
// The server of scripts/mariadb-virtualenv (MARIADB_PORT, MARIADB_USER, ...); empty without it.
std::string MariaDbConnectionString();

// The timed part's figures in the form the driver reads back.
void PrintTimedPart(double wallSeconds, double cpuSeconds, long rssBeforeKb);

// CPU time of this process so far, and its peak resident set size so far.
double ProcessCpuSeconds();
long PeakRssKb();
