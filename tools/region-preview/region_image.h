#pragma once
// Draws a window of the given size with a region on it: the region in button-face grey,
// the rest hatched black on white, so that both stand out in a PNG file; optionally
// enlarged and with guide outlines (client area, caption bar) on top.
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/gdi.h"

// A rectangle in window coordinates, outlined in a colour (0xAARRGGBB) on top of the picture.
struct RegionImageGuide {
    RECT Rect;
    uint32_t Colour;
};

struct RegionImageLayout {
    int32_t Width = 0; // the window, in window pixels
    int32_t Height = 0;
    // Each window pixel becomes Scale x Scale picture pixels; the hatch stays fine, so
    // the region's edge shows pixel by pixel.
    int32_t Scale = 1;
    std::vector<RegionImageGuide> Guides;
};

// region may be 0 (nothing grey). Throws EInOutError, saying why, when the picture cannot
// be made or written; a file in its place is then left as it was.
void SaveRegionImage(HRGN region, const RegionImageLayout& layout, const std::string& path);
