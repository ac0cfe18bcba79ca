/*
 * Formats rectangles, joins lines and lists a region's rectangles for test expectations.
 */
#include "region_test_support.h"

#include "gdi/owned_region.h"

void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Comparing addresses, not contents, keeps the break after an empty first line: {"", "A"}
        // gives CR LF, then A.
        if (&line != lines.begin()) text += "\r\n";
        text += line;
    }
    return text;
}

std::vector<RECT> RectsOf(HRGN region) {
    const OwnedRegion owned(region);
    return GetRegionRects(owned.Get());
}
