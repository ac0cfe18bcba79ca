#pragma once
// The program's version as the platform reports it (window-system queries, --version of
// the toolkit's own options); set once at start-up from the version information.
#include <string>

// Requires an initialised application object.
void SetApplicationVersion(const std::string& version);
