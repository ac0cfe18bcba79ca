#pragma once
// The shape constructors behind the region calls: each builds its Region row by row,
// straight into banded form, by the pixel rules written in gdi.h. All arithmetic is exact
// (64- and 128-bit integers), every shape is clipped to the plane
// kPlaneMin <= x, y < kPlaneMax, and the work is bounded by the clipped size, never by
// the size asked for.
#include <cstdint>
#include <span>

#include "gdi/region.h"

constexpr int32_t kPlaneMin = -32768;
constexpr int32_t kPlaneMax = 32768; // exclusive

struct Point {
    int32_t x, y;
};

enum class FillRule { EvenOdd, NonZeroWinding };

// The pixels l <= x < r, t <= y < b. Swapped corners are swapped back; zero width or
// height gives the empty region.
Region rectRegion(int32_t l, int32_t t, int32_t r, int32_t b);

// The pixels whose centres lie strictly inside the ellipse inscribed in the box
// (l, t, r, b). Swapped corners are swapped back; zero width or height gives the empty
// region. A box of 1 x 1 holds its one pixel; 3 x 3 and smaller boxes are filled whole.
Region ellipseRegion(int32_t l, int32_t t, int32_t r, int32_t b);

// The box (x1, y1, x2, y2) less its corners, each corner cut by a w x h ellipse.
// Swapped corners are swapped back; zero width or height gives the empty region. The
// signs of w and h are ignored, and |w|, |h| larger than the box's width and height are
// clamped to them (the corners then meet and the shape approaches the inscribed
// ellipse). w or h zero gives the plain box.
Region roundRectRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);

// The polygon through the points, closed from the last point back to the first; a pixel
// is inside when its centre is, under the fill rule. Each row is sampled on its centre
// line y + 1/2; horizontal edges cross no row. Points that enclose no area (fewer than 3,
// or all on one line) give the empty region. Cost: sorting the edges plus, per clipped
// row, the edges crossing that row.
Region polygonRegion(std::span<const Point> points, FillRule rule);
