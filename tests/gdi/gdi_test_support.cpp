/*
 * Turns regions into text and decides single pixels by exact integer arithmetic, as a second
 * opinion on the region code. The drawing functions paint a region's rectangles into rows of
 * characters, so a failed comparison shows a picture. The pixel tests work from the shape's
 * parameters alone, without building a region. They judge the pixel centre, at x + 1/2 and y +
 * 1/2, and double the coordinates to stay in integers. Rounded rectangles hand their corner pixels
 * to the ellipse test.
 */
#include "gdi_test_support.h"

#include <algorithm>
#include <utility>

namespace {
// The __extension__ keyword keeps pedantic builds from warning about a type outside ISO C++.
__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

uint64_t absDiff(int64_t a, int64_t b) { return static_cast<uint64_t>(a > b ? a - b : b - a); }
} // namespace

// ADD_FAILURE records the failure but does not stop the test, so a reference must still be
// returned. The static empty region outlives the call and serves for that.
const Region& OwnedRgn::value() const {
    const Region* r = RegionOf(Get());
    if (r == nullptr) {
        ADD_FAILURE() << "invalid region handle";
        static const Region empty;
        return empty;
    }
    return *r;
}

std::string draw(const Region& r, int x0, int y0, int w, int h) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (const Box& b : r.rects())
        for (int64_t y = std::max<int64_t>(b.y1, y0); y < std::min<int64_t>(b.y2, int64_t{y0} + h); ++y)
            for (int64_t x = std::max<int64_t>(b.x1, x0); x < std::min<int64_t>(b.x2, int64_t{x0} + w); ++x)
                rows[static_cast<size_t>(y - y0)][static_cast<size_t>(x - x0)] = '#';
    return art(rows);
}

std::string draw(HRGN r, int x0, int y0, int w, int h) {
    const Region* region = RegionOf(r);
    return region ? draw(*region, x0, y0, w, h) : std::string("<invalid handle>");
}

std::string art(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& row : rows) s += row + "\n";
    return s;
}

bool inPlane(int64_t x, int64_t y) { return x >= -32768 && x < 32768 && y >= -32768 && y < 32768; }

bool refEllipse(int64_t l, int64_t t, int64_t r, int64_t b, int64_t x, int64_t y) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const uint64_t a = static_cast<uint64_t>(r - l), bb = static_cast<uint64_t>(b - t);
    if (a == 0 || bb == 0 || !inPlane(x, y)) return false;
    // Twice the distance of the pixel centre from the ellipse centre. For the box 0,0,4,4 the
    // pixel (1,0) gives ax = 1 and ay = 3, and 16 < 256 - 144 puts it inside; (0,0) gives 3 and 3,
    // and 144 < 112 fails.
    const uint64_t ax = absDiff(2 * x + 1, l + r), ay = absDiff(2 * y + 1, t + b);
    if (ax >= a || ay >= bb) return false; // outside the bounding box: keeps the products below in range
    // X^2 B^2 + Y^2 A^2 < A^2 B^2, written as X^2 B^2 < A^2 B^2 - Y^2 A^2 to stay in 128 bits.
    const UInt128 a2 = UInt128{a} * a, b2 = UInt128{bb} * bb;
    return UInt128{ax} * ax * b2 < a2 * b2 - UInt128{ay} * ay * a2;
}

bool refRoundRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t w, int64_t h, int64_t x,
                  int64_t y) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!inPlane(x, y) || x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    // Corner sizes count without their sign and cannot exceed the rectangle, so a large w and h
    // turn the whole shape into an ellipse.
    w = std::min(w < 0 ? -w : w, x2 - x1);
    h = std::min(h < 0 ? -h : h, y2 - y1);
    const int64_t cx = 2 * x + 1, cy = 2 * y + 1;
    // With x1 = 0, x2 = 10 and w = 6, columns 0 to 2 are left and 7 to 9 are right. A pixel needs
    // one of these and also top or bottom to be in a corner.
    const bool left = cx<2 * x1 + w, right = cx> 2 * x2 - w;
    const bool top = cy<2 * y1 + h, bottom = cy> 2 * y2 - h;
    if (!((left || right) && (top || bottom))) return true;
    const int64_t el = left ? x1 : x2 - w, et = top ? y1 : y2 - h;
    return refEllipse(el, et, el + w, et + h, x, y);
}

bool refPolygon(const std::vector<POINT>& points, int fillMode, int64_t x, int64_t y) {
    if (!inPlane(x, y)) return false;
    int winding = 0, crossings = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        POINT p = points[i], q = points[(i + 1) % points.size()];
        if (p.y == q.y) continue;
        // The direction is taken before the swap below, which orders the ends by y and would lose
        // it.
        const int dir = p.y < q.y ? 1 : -1;
        if (p.y > q.y) std::swap(p, q);
        // The edge counts for the row when p.y <= y + 1/2 < q.y.
        if (!(2 * int64_t{p.y} <= 2 * y + 1 && 2 * y + 1 < 2 * int64_t{q.y})) continue;
        // Its crossing lies at or left of the pixel centre x + 1/2: doubled and multiplied
        // by dy > 0, 2 x0 dy + (2y + 1 - 2 y0) dx <= (2x + 1) dy.
        const Int128 dy = int64_t{q.y} - p.y, dx = int64_t{q.x} - p.x;
        if (Int128{2 * int64_t{p.x}} * dy + Int128{2 * y + 1 - 2 * int64_t{p.y}} * dx <=
            Int128{2 * x + 1} * dy) {
            winding += dir;
            ++crossings;
        }
    }
    return fillMode == ALTERNATE ? crossings % 2 == 1 : winding != 0;
}
