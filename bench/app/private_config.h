#pragma once
// A configuration folder of a benchmark's own (XDG_CONFIG_HOME), removed at the end: the
// file dialog's history and the main window's placement must not land in the user's.
#include <filesystem>

class PrivateConfig {
public:
    PrivateConfig();
    ~PrivateConfig();
    PrivateConfig(const PrivateConfig&) = delete;
    PrivateConfig& operator=(const PrivateConfig&) = delete;

private:
    std::filesystem::path FPath;
};
