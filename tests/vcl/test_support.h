#pragma once
// Shared helpers of the text-file, date-time and error-log tests: a scratch directory,
// whole-file reads and writes, a clock that returns chosen moments, and running code in a
// child process.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "vcl/date_time.h"

// A fresh directory under the system's temp directory, removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// A local time, e.g. Moment(2001, 3, 14, 10, 22, 5).
std::tm Moment(int year, int month, int day, int hour, int minute, int second);

// Returns start, then start plus one second, plus two seconds... one step per call.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(std::tm start, int stepSeconds = 1) : FStart(start), FStep(stepSeconds) {}
    std::tm Now() const override;
    int Calls() const { return FCalls; }

private:
    std::tm FStart;
    int FStep;
    mutable int FCalls = 0;
};

// Runs body in a forked child and returns its exit status (the body's result), or -1
// if the child died another way. The child never returns into the test runner.
int RunInChild(const std::function<int()>& body);

// A second process that holds the POSIX write lock on path until destroyed, or for
// holdMs milliseconds when that is not negative.
class LockHolder {
public:
    explicit LockHolder(const std::string& path, int holdMs = -1);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Holding() const { return FHolding; }

private:
    int FPid = -1;
    int FRelease = -1; // write end: closing it lets the child go
    bool FHolding = false;
};
