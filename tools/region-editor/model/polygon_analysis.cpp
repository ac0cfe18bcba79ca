#include "polygon_analysis.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gdi/owned_region.h"

namespace {

// Coordinates are 32-bit, their differences 33-bit, and the products of two differences
// up to 66 bits: every decision below is made exactly in 128 bits.
__extension__ typedef __int128 Int128;

struct Vec {
    int64_t x, y;
};
Vec operator-(POINT a, POINT b) { return {int64_t(a.x) - b.x, int64_t(a.y) - b.y}; }
Int128 cross(Vec a, Vec b) { return Int128(a.x) * b.y - Int128(a.y) * b.x; }
Int128 dot(Vec a, Vec b) { return Int128(a.x) * b.x + Int128(a.y) * b.y; }

// The line's points for window, when the language can give every coordinate.
std::optional<std::vector<POINT>> evaluatedPoints(const DescriptionLine& line,
                                                  const SimulatedWindow& window) {
    if (!isPolygonCommand(line.command())) return std::nullopt;
    // A line whose form the language rejects has no fields at all.
    const std::vector<std::optional<int32_t>> values = line.fieldValues(window);
    if (values.empty() || values.size() % 2 != 0) return std::nullopt;
    std::vector<POINT> points;
    points.reserve(values.size() / 2);
    for (size_t i = 0; i < values.size(); i += 2) {
        if (!values[i] || !values[i + 1]) return std::nullopt;
        points.push_back(POINT{*values[i], *values[i + 1]});
    }
    return points;
}

std::vector<PolygonAnalysis::Edge> edgesOf(const std::vector<POINT>& points) {
    std::vector<PolygonAnalysis::Edge> edges;
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t next = (i + 1) % points.size();
        if (points[i] == points[next]) continue;
        edges.push_back({points[i], points[next], i, next});
    }
    return edges;
}

// start + delta * num / den (0 <= num <= den, den > 0) as a double: the numerator is
// formed exactly (below 2^98), so only the division rounds.
double along(int32_t start, int64_t delta, Int128 num, Int128 den) {
    const Int128 numerator = Int128(start) * den + Int128(delta) * num;
    return static_cast<double>(static_cast<long double>(numerator) / static_cast<long double>(den));
}

// Where the segments a-b and c-d meet, if they do (for an overlap on one line: the end
// of the overlap nearest to a).
std::optional<std::pair<double, double>> meeting(POINT a, POINT b, POINT c, POINT d) {
    const Vec r = b - a, s = d - c, q = c - a;
    Int128 den = cross(r, s);
    if (den == 0) {
        if (cross(q, r) != 0) return std::nullopt; // parallel, on two lines
        // On one line: compare the positions of c and d along a-b, measured as dot products
        // with r (a at 0, b at |r|^2).
        const Int128 length = dot(r, r);
        const Int128 tc = dot(q, r), td = dot(d - a, r);
        const Int128 low = std::max<Int128>(0, std::min(tc, td));
        const Int128 high = std::min(length, std::max(tc, td));
        if (low > high) return std::nullopt;
        const POINT p = low == 0 ? a : low == tc ? c : d;
        return std::pair<double, double>(p.x, p.y);
    }
    // a + r * t / den == c + s * u / den, both fractions within [0, 1].
    Int128 t = cross(q, s), u = cross(q, r);
    if (den < 0) {
        den = -den;
        t = -t;
        u = -u;
    }
    if (t < 0 || t > den || u < 0 || u > den) return std::nullopt;
    return std::pair<double, double>(along(a.x, r.x, t, den), along(a.y, r.y, t, den));
}

struct Box {
    int32_t left, top, right, bottom; // inclusive
};
Box boxOf(const PolygonAnalysis::Edge& edge) {
    return {std::min(edge.from.x, edge.to.x), std::min(edge.from.y, edge.to.y),
            std::max(edge.from.x, edge.to.x), std::max(edge.from.y, edge.to.y)};
}
bool overlap(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Every pair of edges is tested: O(n²) in the number of edges, which is fine for the
// editor's polygons of up to a few hundred points (300 scattered points, some 45,000 pairs
// meeting 10,000 times, take about 15 ms in a debug build, less than the two polygon
// regions below). A sweep would pay off only for far larger outlines.
std::vector<PolygonAnalysis::Crossing> crossingsOf(const std::vector<PolygonAnalysis::Edge>& edges) {
    std::vector<PolygonAnalysis::Crossing> crossings;
    const size_t count = edges.size();
    std::vector<Box> boxes;
    boxes.reserve(count);
    for (const auto& edge : edges) boxes.push_back(boxOf(edge));
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            // Neighbours share a point by construction: not a crossing.
            if (j == i + 1 || (i == 0 && j == count - 1)) continue;
            if (!overlap(boxes[i], boxes[j])) continue;
            if (const auto at = meeting(edges[i].from, edges[i].to, edges[j].from, edges[j].to))
                crossings.push_back({at->first, at->second, i, j});
        }
    }
    return crossings;
}

// The XOR of the two regions the language makes from these points, made by the same
// calls, so that it matches the language pixel for pixel.
std::vector<RECT> fillDifferenceOf(const std::vector<POINT>& points) {
    const int count = static_cast<int>(points.size());
    const OwnedRegion alternate(CreatePolygonRgn(points.data(), count, ALTERNATE));
    const OwnedRegion winding(CreatePolygonRgn(points.data(), count, WINDING));
    if (!alternate || !winding) return {};
    if (CombineRgn(alternate.Get(), alternate.Get(), winding.Get(), RGN_XOR) == ERROR) return {};
    return GetRegionRects(alternate.Get());
}

} // namespace

std::optional<PolygonAnalysis> analysePolygon(const DescriptionLine& line, const SimulatedWindow& window) {
    std::optional<std::vector<POINT>> points = evaluatedPoints(line, window);
    if (!points) return std::nullopt;
    PolygonAnalysis analysis;
    analysis.points = std::move(*points);
    analysis.edges = edgesOf(analysis.points);
    analysis.crossings = crossingsOf(analysis.edges);
    analysis.turning = polygonTurning(analysis.points);
    analysis.fillDifference = fillDifferenceOf(analysis.points);
    return analysis;
}

int polygonTurning(const std::vector<POINT>& points) {
    Int128 twiceArea = 0; // the shoelace sum, exact
    for (size_t i = 0; i < points.size(); ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % points.size()];
        twiceArea += Int128(a.x) * b.y - Int128(b.x) * a.y;
    }
    return twiceArea > 0 ? 1 : twiceArea < 0 ? -1 : 0;
}
