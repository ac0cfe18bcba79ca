#pragma once
// Colours and brushes: what a region is filled with. A brush is a plain value behind a
// handle; drawing it is the business of the layer that owns the surface (a window's
// device context, user/device_context.h).
#include <cstdint>
#include <memory>

#include "gdi/gdi.h"

// A colour as 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// Hatch styles (CreateHatchBrush).
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

struct BrushHandle;
using HBRUSH = BrushHandle*;

// A hatch brush of style HS_* in color; nullptr for an unknown style.
HBRUSH CreateHatchBrush(int style, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HBRUSH brush);

// A brush with one owner, deleted with it.
struct BrushDeleter {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using OwnedBrush = std::unique_ptr<BrushHandle, BrushDeleter>;
// The number of brushes alive; tests use it to prove nothing leaks.
int LiveBrushCount();

// What a brush paints with, for the layer that draws it; nullptr for 0, deleted and
// unknown handles. Valid until the brush is deleted.
struct Brush {
    int Hatch; // HS_*, or -1 for solid
    COLORREF Color;
};
const Brush* BrushOf(HBRUSH brush);
