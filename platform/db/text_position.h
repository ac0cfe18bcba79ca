#pragma once
// Where in an SQL text a refused byte stands, as messages say it: "offset <n> (line <l>)",
// n counting bytes from 0, l the line (lines end at LF) that holds it.
#include <string>
#include <string_view>

std::string TextPosition(std::string_view text, size_t offset);
