#pragma once
// Runs one side of a benchmark in a child process of its own and reads back what it
// measured, so that no side's memory or warm caches leak into another's figures.
#include <string>
#include <vector>

struct ChildOutcome {
    double seconds = 0; // the side's own timed part; the whole process if it prints none
    double cpuSeconds = 0;
    long maxrssKb = 0;    // the child's peak resident set (its rusage from wait4)
    long rssBeforeKb = 0; // its peak before the timed part; 0 if it prints none
};

// Runs args[0] (found on PATH) with args; stdin from stdinPath, stderr to stderrPath when
// given. Exits the benchmark if the child dies or, unless anyExitCode, exits non-zero
// (the sqlite3 shell reports failed statements in its exit code).
ChildOutcome RunChild(const std::vector<std::string>& args, const std::string& stdinPath = {},
                      const std::string& stderrPath = {}, bool anyExitCode = false);

// Runs a shell command; exits the benchmark if it fails.
void Shell(const std::string& command);

// A shell command's standard output, trailing newline removed.
std::string ShellOutput(const std::string& command);

double Median(std::vector<double> values);
