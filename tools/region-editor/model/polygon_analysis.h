#pragma once
// PolygonAnalysis: what the editor shows about a polygon line (L, W) beyond its region —
// its edges, where its outline crosses or touches itself, which way round it runs, and
// the pixels where the two fill modes disagree, so that the user sees at a glance whether
// choosing ALTERNATE or WINDING matters for this outline.
//
// Everything is computed from the points as the language evaluates them for the window,
// with exact integer arithmetic for every decision (whether two edges meet, which way the
// outline turns); only the position of a crossing inside an edge is a fraction.
#include <cstddef>
#include <optional>
#include <vector>

#include "description_line.h"
#include "gdi/gdi.h"
#include "simulated_window.h"

struct PolygonAnalysis {
    // An edge of the outline, from one point to the next (the last one back to the
    // first). fromIndex and toIndex index points.
    struct Edge {
        POINT from;
        POINT to;
        size_t fromIndex;
        size_t toIndex;
        bool operator==(const Edge&) const = default;
    };
    // Two edges that are not neighbours in edges and cross or touch: where they meet, and
    // their indexes into edges (firstEdge < secondEdge). Edges that lie on one line and
    // overlap meet along a stretch; the point given is the end of that stretch nearest to
    // the first edge's start (always one of the points).
    struct Crossing {
        double x;
        double y;
        size_t firstEdge;
        size_t secondEdge;
        bool operator==(const Crossing&) const = default;
    };

    // The points as evaluated for the window, in the line's order, repeats included.
    std::vector<POINT> points;
    // The edges in order, the closing edge last; an edge from a point to an equal one
    // (a repeated point, or a last point equal to the first) is left out, so the edges
    // are the outline's visible sides.
    std::vector<Edge> edges;
    // Ordered by firstEdge, then secondEdge. A point the outline passes through more
    // than once is met by every pair of non-neighbouring edges through it.
    std::vector<Crossing> crossings;
    // +1 when the outline runs clockwise on the screen (y grows downwards), -1 when
    // counter-clockwise, 0 when its signed area is zero (all points on one line, or a
    // figure eight whose two loops cancel out).
    int turning = 0;
    // The pixels that ALTERNATE and WINDING fill differently (the XOR of the two polygon
    // regions the language would make from these points), in band order; empty when the
    // fill mode makes no difference.
    std::vector<RECT> fillDifference;
};

// The analysis of a polygon line for window; nullopt for a line that is no L or W line,
// whose form the language rejects, or with a coordinate the language cannot give (an
// expression it rejects, a division by zero).
std::optional<PolygonAnalysis> analysePolygon(const DescriptionLine& line, const SimulatedWindow& window);

// Which way round points run on the screen (y grows downwards): +1 clockwise, -1
// counter-clockwise, 0 when their signed area is zero. Exact for any 32-bit points.
int polygonTurning(const std::vector<POINT>& points);
