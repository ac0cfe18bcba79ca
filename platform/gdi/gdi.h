#pragma once
// The host's region calls, as the program uses them: a table of region handles over the
// value type Region (region.h). A handle that is 0, deleted or unknown is never a crash:
// the calls report ERROR (or 0 / FALSE) for it.
//
// Pixel rules (all coordinates are integers; a pixel (x, y) is the unit square whose
// top-left corner is (x, y) and whose centre is (x + 1/2, y + 1/2)):
// - Rectangle (l, t, r, b): the pixels l <= x < r, t <= y < b. An inverted rectangle is
//   normalised first; zero width or height gives an empty region (a valid handle).
// - Ellipse in the box (l, t, r, b), normalised: a pixel is inside iff its centre lies
//   strictly inside the inscribed ellipse: with X = 2x+1-(l+r), Y = 2y+1-(t+b),
//   A = r-l, B = b-t: X^2*B^2 + Y^2*A^2 < A^2*B^2. A or B zero: empty.
// - Rounded rectangle (x1, y1, x2, y2, w, h): the rectangle less its corners; |w| and |h|
//   are clamped to the rectangle's width and height; a pixel whose centre lies in a
//   corner box (2x+1 < 2*x1+w or 2x+1 > 2*x2-w, and 2y+1 < 2*y1+h or 2y+1 > 2*y2-h) is
//   inside iff its centre lies inside that corner's w x h ellipse by the ellipse rule.
// - Polygon: a pixel is inside iff its centre is inside under the fill rule (even-odd for
//   ALTERNATE, non-zero winding for WINDING); each row is sampled at y+1/2 with the edges
//   for which min(y0,y1) <= y+1/2 < max(y0,y1), and a pixel counts when x+1/2 lies in
//   [x_enter, x_exit) of a filled span.
// - Every shape is clipped to the plane -32768 <= x, y < 32768; creation cost is bounded
//   by the clipped size. No arithmetic overflow anywhere is undefined behaviour.
//
// Ownership: whoever receives a handle from a creating call owns it and deletes it with
// DeleteObject, unless it hands it on.
#include <cstdint>
#include <vector>

struct RegionHandle;        // opaque
using HRGN = RegionHandle*; // 0 (nullptr) is "no region"
using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct RECT {
    int32_t left, top, right, bottom;
    bool operator==(const RECT&) const = default;
};
struct POINT {
    int32_t x, y;
    bool operator==(const POINT&) const = default;
};

// Combine modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region complexity results (CombineRgn, OffsetRgn, GetRgnBox).
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateRectRgnIndirect(const RECT& rect);
HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateEllipticRgnIndirect(const RECT& rect);
HRGN CreateRoundRectRgn(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);
// count < 2 or an unknown fill mode gives 0.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);

// dest := src1 op src2 (src2 unused for RGN_COPY). dest may be src1 or src2.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN rgn, int32_t dx, int32_t dy);
// Bounding box; an empty region gives (0,0,0,0) and NULLREGION.
int GetRgnBox(HRGN rgn, RECT* box);
// TRUE when both are valid and cover the same pixels.
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN rgn, int32_t x, int32_t y);
// Deletes a region handle (brushes have their own overload, gdi/brush.h). FALSE for 0
// or an unknown handle.
BOOL DeleteObject(HRGN rgn);

// The region's rectangles in band order (by top, then left); empty for an empty region
// or an invalid handle.
std::vector<RECT> GetRegionRects(HRGN rgn);

// The number of region handles currently alive; tests use it to prove nothing leaks.
int LiveRegionCount();

// The region value behind a handle, for the tests and the fuzz target, which check the
// value itself (its canonical form) rather than what the calls above report; nullptr for
// 0, deleted and unknown handles. Valid until the handle is changed or deleted.
class Region;
const Region* RegionOf(HRGN rgn);
