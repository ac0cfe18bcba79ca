#pragma once
// Helpers for the tests of regions and of their descriptions.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/gdi.h"

// Readable rectangles in failure messages (found by googletest for RECT).
void PrintTo(const RECT& r, std::ostream* os);

// A description's lines as a form stores them: joined by CR LF, none after the last.
std::string Lines(std::initializer_list<std::string> lines);

// The rectangles of region, which is deleted.
std::vector<RECT> RectsOf(HRGN region);
