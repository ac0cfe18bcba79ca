#pragma once
// A program that sets up a throwaway server, runs a command with the server's variables
// and removes the server when the command ends (pg_virtualenv, scripts/mariadb-virtualenv).
// Its command here writes the environment it was given to a file and then waits on a
// pipe that only this object holds, so the server lives exactly as long as the object.
#include <map>
#include <string>
#include <vector>

class TServerWrapper {
public:
    // Runs program with options (then "--" and the waiting command), with the variables
    // in unset removed and those in set given. Waits until the command has started.
    // Throws std::runtime_error with the wrapper's output when it fails.
    TServerWrapper(const std::string& program, const std::vector<std::string>& options,
                   const std::vector<std::string>& unset = {},
                   const std::map<std::string, std::string>& set = {});
    ~TServerWrapper();
    TServerWrapper(const TServerWrapper&) = delete;
    TServerWrapper& operator=(const TServerWrapper&) = delete;

    // A variable of the command's environment; empty when it was not set.
    std::string Variable(const std::string& name) const;

private:
    void WaitForCommand(const std::string& program, const std::string& envFile, const std::string& log);
    void Release();

    std::string FDir;
    int FPid = -1;
    int FRelease = -1; // the command waits for this pipe to close
    std::map<std::string, std::string> FEnvironment;
};
