#pragma once
// Where in a request's text MariaDB found a syntax error. The server says it as
// "... near '<the statement's text from the error on>' at line <n>", the line counted
// within the failing statement — and MariaDB's driver runs a text of several statements
// without saying which of them failed, so the line alone places nothing. The quoted text
// is a piece of the request itself: where it occurs exactly once in the request, that is
// where the error is. Anywhere else (no quote, an empty one at the statement's end, a
// piece found twice) the error stays unplaced.
#include <string_view>

#include "db/db_errors.h"

// Sets error's spot (TErrorSpot::Error) and offset from its message when they are certain.
void PlaceMariaDbError(TDBError& error, std::string_view text);
