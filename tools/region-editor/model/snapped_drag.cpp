/*
 * Moves a shape line by a canvas drag pulled to nearby targets, and ties coordinates that landed
 * on a window, client or caption line to that line. snappedDragEdit adds the raw drag to the
 * shape's points, lets snapAxis correct each axis, has dragEdit write the corrected drag, and then
 * sets anchors in the resulting text. The anchors come last because they are meant for coordinates
 * that already lie on their target. anchorsOfDrawnShape makes the same choice of anchors for the
 * values of a new shape.
 */
#include "snapped_drag.h"

#include <algorithm>

#include "shape_handles.h"

std::optional<Anchor> anchorForSnap(SnapKind kind) {
    switch (kind) {
    case SnapKind::WindowStart: return Anchor::Start;
    case SnapKind::WindowEnd: return Anchor::End;
    case SnapKind::WindowCentre: return Anchor::Centre;
    case SnapKind::ClientStart: return Anchor::ClientStart;
    case SnapKind::ClientEnd: return Anchor::ClientEnd;
    case SnapKind::CaptionTop: return Anchor::CaptionTop;
    // A snap to one of these kinds still moves the shape, but adds no anchor.
    case SnapKind::ShapeEdge:
    case SnapKind::ShapeCentre:
    case SnapKind::Grid: return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The field pairs (x, y) a handle of line stands for; the whole shape has none.
std::optional<CornerFields> handleFields(const DescriptionLine& line, int handle) {
    if (handle < 0) return std::nullopt;
    const auto h = static_cast<size_t>(handle);
    if (isBoxCommand(line.command())) {
        if (h >= kBoxCorners.size()) return std::nullopt;
        return kBoxCorners[h];
    }
    // Outside boxes, handle h owns fields 2h and 2h + 1: handle 3 is fields 6 and 7 and needs at
    // least eight fields.
    if (2 * h + 1 >= line.fields().size()) return std::nullopt;
    return CornerFields{2 * h, 2 * h + 1};
}

// The bounding box's low, centre and high coordinate of points on one axis.
std::vector<int32_t> span(const std::vector<POINT>& points, bool x) {
    int64_t low = INT32_MAX, high = INT32_MIN;
    for (const POINT& p : points) {
        low = std::min<int64_t>(low, x ? p.x : p.y);
        high = std::max<int64_t>(high, x ? p.x : p.y);
    }
    // The order matters: snapAxis reports an index into this list, and boxSide below reads 0 as
    // low, 1 as centre and 2 as high.
    return {int32_t(low), int32_t((low + high) / 2), int32_t(high)};
}

// The line with each (field, anchor) applied, keeping values for window.
std::string anchored(std::string text, const std::vector<std::pair<size_t, Anchor>>& anchors,
                     const SimulatedWindow& window) {
    for (const auto& [field, anchor] : anchors) {
        // Parsed again for each anchor, since the previous withAnchor gave a new text.
        const DescriptionLine line(text);
        if (field < line.fields().size() && line.fields()[field].editable &&
            anchorFits(anchor, line.fields()[field].axis))
            text = line.withAnchor(field, anchor, window);
    }
    return text;
}

} // namespace

SnappedDrag snappedDragEdit(const Document& document, size_t index, int handle, int32_t dx, int32_t dy,
                            const SimulatedWindow& window, const SnapTargets& targets, int32_t gridPitch,
                            double tolerance) {
    SnappedDrag result;
    // Set first, so that the early returns hand back the raw drag with no command and no snap.
    result.dx = dx;
    result.dy = dy;
    if (index >= document.lineCount()) return result;
    const DescriptionLine line = document.parsedLine(index);
    const ShapeHandles handles = shapeHandles(line, window);
    if (handles.layout == ShapeHandles::Layout::None) return result;

    std::vector<int32_t> movingX, movingY;
    const std::optional<CornerFields> fields = handleFields(line, handle);
    if (fields && static_cast<size_t>(handle) < handles.points.size()) {
        const POINT p = handles.points[static_cast<size_t>(handle)];
        movingX = {p.x};
        movingY = {p.y};
    } else {
        movingX = span(handles.points, true);
        movingY = span(handles.points, false);
    }
    // The snap is sought from where the raw drag would put the coordinates. A point at x = 95
    // dragged by 3 lies at 98; with the nearest target at 100 and a tolerance of 4, delta is 2 and
    // the final dx is 5.
    for (int32_t& x : movingX) x += dx;
    for (int32_t& y : movingY) y += dy;
    result.snap.x = snapAxis(movingX, targets.x, gridPitch, tolerance);
    result.snap.y = snapAxis(movingY, targets.y, gridPitch, tolerance);
    result.dx = dx + result.snap.x.delta;
    result.dy = dy + result.snap.y.delta;
    result.command = dragEdit(document, index, handle, result.dx, result.dy, window);
    if (!result.command) return result;

    // The anchors the snaps set.
    std::vector<std::pair<size_t, Anchor>> anchors;
    auto snapAnchor = [](const AxisSnap& snap) {
        return snap.target ? anchorForSnap(snap.target->kind) : std::nullopt;
    };
    const std::optional<Anchor> ax = snapAnchor(result.snap.x), ay = snapAnchor(result.snap.y);
    if (fields) {
        if (ax) anchors.emplace_back(fields->x, *ax);
        if (ay) anchors.emplace_back(fields->y, *ay);
    } else if (isBoxCommand(line.command())) {
        // Box fields: left 0, top 1, right 2, bottom 3; moving: low, centre, high.
        auto boxSide = [&](const AxisSnap& snap, std::optional<Anchor> anchor, size_t low, size_t high) {
            if (!anchor) return;
            if (snap.moving == 0) anchors.emplace_back(low, *anchor);
            if (snap.moving == 2) anchors.emplace_back(high, *anchor);
            if (snap.moving == 1 && *anchor == Anchor::Centre) {
                anchors.emplace_back(low, *anchor);
                anchors.emplace_back(high, *anchor);
            }
        };
        boxSide(result.snap.x, ax, 0, 2);
        boxSide(result.snap.y, ay, 1, 3);
    } else if (line.command() == LineCommand::External) {
        if (ax) anchors.emplace_back(0, *ax);
        if (ay) anchors.emplace_back(1, *ay);
    }
    if (anchors.empty()) return result;
    const std::string text = anchored(result.command->newLines().at(0), anchors, window);
    // Label, old lines and merge id are taken over from dragEdit's command; the new text alone
    // differs.
    result.command = EditCommand(result.command->label(), index, result.command->oldLines(), {text},
                                 result.command->mergeId());
    return result;
}

std::vector<Anchor> anchorsOfDrawnShape(LineCommand command, const std::vector<int32_t>& values,
                                        const std::vector<SnapTarget>& snappedX,
                                        const std::vector<SnapTarget>& snappedY) {
    std::vector<Anchor> anchors(values.size(), Anchor::Start);
    // Values after the fourth of a RoundRect are not treated as coordinates and keep
    // Anchor::Start.
    const size_t coordinates =
        command == LineCommand::RoundRect ? std::min<size_t>(4, values.size()) : values.size();
    for (size_t i = 0; i < coordinates; ++i) {
        // Values alternate x, y. With {10, 20, 200, 90} and one WindowEnd target at 200 in
        // snappedX, the third anchor becomes End.
        const std::vector<SnapTarget>& snapped = i % 2 == 0 ? snappedX : snappedY;
        for (const SnapTarget& target : snapped) {
            const std::optional<Anchor> anchor = anchorForSnap(target.kind);
            // Shape and grid targets give no anchor, so the search goes on to a window line at the
            // same position; of several such lines the first listed wins.
            if (anchor && target.position == values[i]) {
                anchors[i] = *anchor;
                break;
            }
        }
    }
    return anchors;
}
