/*
 * Counts the LFs before offset, so an offset on an LF still reports the line it ends.
 */
#include "text_position.h"

#include <algorithm>
#include <cassert>

std::string TextPosition(std::string_view text, size_t offset) {
    assert(offset <= text.size());
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
    return "offset " + std::to_string(offset) + " (line " + std::to_string(line) + ")";
}
