#pragma once
// A region as a 1-bit picture of the simulated window: "Export PNG". Region pixels are
// black (index 1) and the rest white (index 0), the same rule by which a black-and-white
// picture becomes a named region, so an exported mask reads back as the same region.
#include <cstdint>
#include <filesystem>

#include <QImage>

#include "gdi/gdi.h"

// width x height, Format_Mono; the part of region inside the window is black. region may be 0.
QImage regionMask(HRGN region, int32_t width, int32_t height);
// Writes regionMask as a PNG file. Throws EInOutError when the file cannot be written.
void exportRegionMask(HRGN region, int32_t width, int32_t height, const std::filesystem::path& file);
