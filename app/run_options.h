#pragma once
// The command line of vextal-run: what it was asked to do, read from argv.
#include <optional>
#include <string>
#include <vector>

#include "vcl/exception.h"

// A command line that names no run: the message says why (for "vextal-run: <message>").
class ERunUsage : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ERunUsage"; }
};

struct TRunOptions {
    enum class TOutput { Text, Quiet, Json };

    std::string Database;
    std::vector<std::string> Files; // in the order given
    bool StopOnError = false;
    std::string LogPath = "vextalerrors.log";
    TOutput Output = TOutput::Text;
    std::optional<std::string> PasswordFile;
    bool Help = false;
    bool Version = false;
};

// Reads argv (argv[0] is the program). --help and --version need nothing else; any other
// run needs -d with a non-empty name and at least one file. Throws ERunUsage.
TRunOptions ParseRunOptions(const std::vector<std::string>& args);

// What --help prints.
std::string RunUsageText();
