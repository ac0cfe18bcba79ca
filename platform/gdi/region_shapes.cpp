#include "gdi/region_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gdi/region_builder.h"

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// floor(n / 2) and ceil(n / 2); >> on negative values is an arithmetic shift (C++20).
int64_t floorHalf(int64_t n) { return n >> 1; }
int64_t ceilHalf(int64_t n) { return (n + 1) >> 1; }

int32_t clampToPlane(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, kPlaneMin, kPlaneMax)); }

// The largest X >= 0 with X^2 * B^2 < A^2 * (B^2 - Y^2): the half-width, in doubled
// coordinates, of the ellipse with axes A, B (doubled units) on the line at doubled
// distance Y from its centre. -1 when |Y| >= B. A and B are below 2^32, so every product
// fits 128 bits unsigned.
int64_t ellipseHalfWidth(uint64_t a, uint64_t b, uint64_t absY) {
    if (absY >= b) return -1;
    const UInt128 bb = UInt128{b} * b;
    const UInt128 rhs = UInt128{a} * a * (bb - UInt128{absY} * absY);
    // A floating estimate lands within a step or two; the exact tests settle it.
    const double ratio = static_cast<double>(absY) / static_cast<double>(b);
    const double guess = static_cast<double>(a) * std::sqrt(1.0 - ratio * ratio);
    uint64_t x = guess <= 0 ? 0 : std::min<uint64_t>(a, static_cast<uint64_t>(guess));
    auto inside = [&](uint64_t v) { return UInt128{v} * v * bb < rhs; };
    while (x > 0 && !inside(x)) --x;
    while (x < a && inside(x + 1)) ++x;
    return static_cast<int64_t>(x); // X = 0 is always inside when a > 0 and |Y| < B
}

void addRow(RegionBuilder& out, int32_t y, int64_t x1, int64_t x2) {
    out.beginBand(y, y + 1);
    out.addSpan(clampToPlane(x1), clampToPlane(x2));
    out.endBand();
}

struct RowRange {
    int32_t first, end; // first <= y < end, inside the plane
};

RowRange clippedRows(int64_t top, int64_t bottom) { return {clampToPlane(top), clampToPlane(bottom)}; }

} // namespace

Region rectRegion(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return Region(Box{clampToPlane(l), clampToPlane(t), clampToPlane(r), clampToPlane(b)});
}

Region ellipseRegion(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const int64_t a = int64_t{r} - l, bh = int64_t{b} - t;
    if (a == 0 || bh == 0) return Region();
    const int64_t sumX = int64_t{l} + r, sumY = int64_t{t} + b;
    const RowRange rows = clippedRows(t, b);
    if (rows.first >= rows.end) return Region();
    // Rows y and t + b - 1 - y lie at the same distance from the centre: each half-width
    // is computed once and used for both.
    std::vector<int64_t> halves(static_cast<size_t>(rows.end - rows.first));
    RegionBuilder out(halves.size());
    for (int32_t y = rows.first; y < rows.end; ++y) {
        const int64_t mirror = sumY - 1 - y;
        int64_t half;
        if (mirror < y && mirror >= rows.first) {
            half = halves[static_cast<size_t>(mirror - rows.first)];
        } else {
            const int64_t yy = 2 * int64_t{y} + 1 - sumY;
            half = ellipseHalfWidth(static_cast<uint64_t>(a), static_cast<uint64_t>(bh),
                                    static_cast<uint64_t>(yy < 0 ? -yy : yy));
        }
        halves[static_cast<size_t>(y - rows.first)] = half;
        if (half < 0) continue;
        // |2x + 1 - (l + r)| <= half
        addRow(out, y, ceilHalf(sumX - 1 - half), floorHalf(sumX - 1 + half) + 1);
    }
    return out.take();
}

Region roundRectRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int64_t width = int64_t{x2} - x1, height = int64_t{y2} - y1;
    if (width == 0 || height == 0) return Region();
    const int64_t cw = std::min(std::abs(int64_t{w}), width);
    const int64_t ch = std::min(std::abs(int64_t{h}), height);
    if (cw == 0 || ch == 0) return rectRegion(x1, y1, x2, y2);
    // Doubled coordinates of the corner ellipses' centre lines.
    const int64_t leftC = 2 * int64_t{x1} + cw, rightC = 2 * int64_t{x2} - cw;
    const int64_t topC = 2 * int64_t{y1} + ch, bottomC = 2 * int64_t{y2} - ch;
    // Rows whose centres lie between the corner zones are the full box: one band.
    // First row past the top corners: 2y + 1 >= topC; last before the bottom ones:
    // 2y + 1 <= bottomC.
    const RowRange rows = clippedRows(y1, y2);
    const RowRange middle = clippedRows(std::max<int64_t>(y1, ceilHalf(topC - 1)),
                                        std::min<int64_t>(y2, floorHalf(bottomC - 1) + 1));
    RegionBuilder out(static_cast<size_t>(std::max(0, middle.first - rows.first)) +
                      static_cast<size_t>(std::max(0, rows.end - middle.end)) + 1);
    for (int32_t y = rows.first; y < rows.end; ++y) {
        if (y == middle.first && middle.first < middle.end) {
            out.beginBand(middle.first, middle.end);
            out.addSpan(clampToPlane(x1), clampToPlane(x2));
            out.endBand();
            y = middle.end - 1;
            continue;
        }
        const int64_t cy = 2 * int64_t{y} + 1;
        // |yy| < ch in a corner row, so the half-width is >= 0. Left-zone pixels keep
        // 2x + 1 >= leftC - half, right-zone ones 2x + 1 <= rightC + half; the pixels
        // between the zones are always in, so each row is one span.
        const int64_t yy = cy < topC ? topC - cy : cy - bottomC;
        const int64_t half =
            ellipseHalfWidth(static_cast<uint64_t>(cw), static_cast<uint64_t>(ch), static_cast<uint64_t>(yy));
        addRow(out, y, std::max<int64_t>(x1, ceilHalf(leftC - 1 - half)),
               std::min<int64_t>(x2, floorHalf(rightC - 1 + half) + 1));
    }
    return out.take();
}

namespace {

// One non-horizontal polygon edge, oriented top to bottom, stepping row by row. Its
// crossing with the row's centre line, less 1/2, is num / den (den > 0); the pixel
// where it takes effect is px = ceil(num / den), kept as px * den - rem = num with
// 0 <= rem < den, so that each row step is exact 64-bit arithmetic.
struct Edge {
    int32_t rowFirst, rowEnd; // rows it crosses, clipped: rowFirst <= y < rowEnd
    int dir;                  // +1 downwards, -1 upwards (winding)
    int64_t px, rem, den;
    int64_t stepQ, stepR; // per row, num grows by 2 * dx = stepQ * den + stepR
    void step() {
        const int64_t d = stepR - rem;
        if (d > 0) {
            px += stepQ + 1;
            rem = den - d;
        } else {
            px += stepQ;
            rem = -d;
        }
    }
};

int64_t floorDiv(Int128 n, int64_t d) {
    Int128 q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<int64_t>(q);
}

bool makeEdge(Point p, Point q, Edge& e) {
    if (p.y == q.y) return false;
    e.dir = p.y < q.y ? 1 : -1;
    if (p.y > q.y) std::swap(p, q);
    const RowRange rows = clippedRows(p.y, q.y); // centre line y + 1/2 in [p.y, q.y)
    if (rows.first >= rows.end) return false;
    e.rowFirst = rows.first;
    e.rowEnd = rows.end;
    const int64_t dy = int64_t{q.y} - p.y, dx = int64_t{q.x} - p.x;
    e.den = 2 * dy;
    // x(y + 1/2) - 1/2 = ((2 x0 - 1) dy + (2y + 1 - 2 y0) dx) / (2 dy)
    const Int128 num =
        Int128{2 * int64_t{p.x} - 1} * dy + Int128{2 * int64_t{e.rowFirst} + 1 - 2 * int64_t{p.y}} * dx;
    e.px = -floorDiv(-num, e.den);
    e.rem = static_cast<int64_t>(Int128{e.px} * e.den - num);
    e.stepQ = floorDiv(2 * Int128{dx}, e.den);
    e.stepR = 2 * dx - e.stepQ * e.den;
    return true;
}

} // namespace

Region polygonRegion(std::span<const Point> points, FillRule rule) {
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Edge e;
        if (makeEdge(points[i], points[(i + 1) % points.size()], e)) edges.push_back(e);
    }
    if (edges.empty()) return Region();
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.rowFirst < b.rowFirst; });

    // Every span needs two crossings: half the edge-row crossings bound the boxes. Capped,
    // as the bound can be far above what coalescing leaves.
    size_t crossingCount = 0;
    for (const Edge& e : edges) crossingCount += static_cast<size_t>(e.rowEnd - e.rowFirst);
    RegionBuilder out(std::min<size_t>(crossingCount / 2 + 1, size_t{1} << 18));
    std::vector<Edge> active; // the edges crossing row y
    size_t next = 0;
    int32_t y = edges.front().rowFirst;
    while (next < edges.size() || !active.empty()) {
        if (active.empty() && edges[next].rowFirst > y)
            y = edges[next].rowFirst; // skip rows that no edge crosses
        while (next < edges.size() && edges[next].rowFirst == y) active.push_back(edges[next++]);

        // Crossings move little from row to row: an insertion sort of the active edges by
        // crossing is close to linear.
        for (size_t i = 1; i < active.size(); ++i) {
            if (active[i - 1].px <= active[i].px) continue;
            const Edge e = active[i];
            size_t j = i;
            for (; j > 0 && active[j - 1].px > e.px; --j) active[j] = active[j - 1];
            active[j] = e;
        }
        out.beginBand(y, y + 1);
        if (rule == FillRule::EvenOdd) {
            for (size_t i = 0; i + 1 < active.size(); i += 2)
                out.addSpan(clampToPlane(active[i].px), clampToPlane(active[i + 1].px));
        } else {
            int winding = 0;
            int32_t start = 0;
            for (const Edge& e : active) {
                if (winding == 0) start = clampToPlane(e.px);
                winding += e.dir;
                if (winding == 0) out.addSpan(start, clampToPlane(e.px));
            }
        }
        out.endBand();

        ++y;
        size_t kept = 0;
        for (Edge& e : active) {
            if (e.rowEnd == y) continue;
            e.step();
            active[kept++] = e;
        }
        active.resize(kept);
    }
    return out.take();
}
