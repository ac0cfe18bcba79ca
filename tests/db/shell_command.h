#pragma once
// Shell commands for the tests' server helpers.
#include <string>

// Runs command with sh, stderr included; returns its output, trailing blanks and newlines
// removed. Throws std::runtime_error("<what> failed: <output>") when it exits non-zero.
std::string CommandOutput(const std::string& command, const std::string& what);
// text as one word for the shell.
std::string ShellQuote(const std::string& text);
