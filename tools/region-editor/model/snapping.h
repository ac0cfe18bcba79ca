#pragma once
// Snapping: the coordinates a drag on the canvas is pulled to — the window's edges and
// centre, its client area and caption bar, the other shapes of the description and a
// grid — and which of them wins for the coordinates being dragged, so that the canvas
// moves by the winner's delta and draws its guide line. Headless; all positions are
// window coordinates (window pixels), as the language reads them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "document.h"
#include "gdi/gdi.h"
#include "simulated_window.h"

// What a target lines up with. The order is the order of preference between targets at
// the same distance: window before client area before caption, all of them before the
// shapes, the grid last.
enum class SnapKind {
    WindowStart,  // x = 0, y = 0
    WindowEnd,    // x = W, y = H (the window's outer size)
    WindowCentre, // W / 2, H / 2, truncated toward zero as the language's "/"
    ClientStart,  // the client area's left (X) and top (C)
    ClientEnd,    // the client area's right (R) and bottom (B)
    CaptionTop,   // y only: the caption bar's top (Y); only for a style with a caption
    ShapeEdge,    // a shape's bounding box side, or a polygon's or external region's point
    ShapeCentre,  // a box's or polygon's bounding-box centre
    Grid,         // a multiple of the grid pitch
};

struct SnapTarget {
    int32_t position = 0;
    SnapKind kind = SnapKind::WindowStart;
    int line = -1; // shape targets: the line it comes from; -1 otherwise
    bool operator==(const SnapTarget&) const = default;
};

struct SnapTargets {
    std::vector<SnapTarget> x, y;
};

// The targets of window and of every shape line of document but excludeLine (the line
// being dragged), one list per axis. A shape line counts when its handles are known
// (shapeHandles): a box or polygon gives its bounding box's sides as ShapeEdge and its
// centre ((left + right) / 2, truncated as the language's centre alignment) as
// ShapeCentre; a polygon also gives each point's x and y as ShapeEdge, so that its corners
// are targets on both axes; an external region gives its point (where it is aligned; its
// own extent is not known here) as ShapeEdge. A position comes once per kind, with the
// first line that gives it. Made once per drag; linear in the description.
SnapTargets snapTargets(const Document& document, const SimulatedWindow& window,
                        std::optional<size_t> excludeLine);

// The snap of one axis: add delta to the dragged coordinates so that moving[moving] lands
// on target. No target: delta 0 and moving 0.
struct AxisSnap {
    int32_t delta = 0;
    std::optional<SnapTarget> target;
    size_t moving = 0;
    bool operator==(const AxisSnap&) const = default;
};

// The nearest pair of a dragged coordinate (moving: one for a handle; a box's left, centre
// and right for a whole box) and a target within tolerance window pixels (inclusive).
// With gridPitch > 0 the multiple of gridPitch nearest to each coordinate is a target of
// kind Grid too (the lower one when two are equally near). Pairs at the same distance are
// decided by the kind (SnapKind's order), then by the earlier moving coordinate, then by
// the target listed first. A pair whose delta or grid position lies outside the 32-bit
// range never wins.
AxisSnap snapAxis(const std::vector<int32_t>& moving, const std::vector<SnapTarget>& targets,
                  int32_t gridPitch, double tolerance);

struct PointSnap {
    AxisSnap x, y;
    bool operator==(const PointSnap&) const = default;
};

// snapAxis for a single point on each axis.
PointSnap snapPoint(POINT p, const SnapTargets& targets, int32_t gridPitch, double tolerance);
