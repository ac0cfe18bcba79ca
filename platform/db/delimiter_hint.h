#pragma once
// Dumps of the mysql client wrap triggers and routines in DELIMITER lines: a command of
// that client, which no server knows, so the server answers with a syntax error (1064).
// A script runs whole as it is sent, so it needs no other delimiter; a failure of that
// kind gets an entry that says so, after the engine's own.
#include <string_view>

#include "db/db_errors.h"

// What the added entry says.
extern const char* const kDelimiterHint;

// error with an entry {0, 0, kDelimiterHint} added after the engine's entries when one of
// them is MySQL's and MariaDB's syntax error (native code 1064) and a line of text starts
// with the word DELIMITER (any case, blanks before it); otherwise error as it is.
EDBEngineError WithDelimiterHint(EDBEngineError error, std::string_view text);
