#include "snapping.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "description_line.h"
#include "shape_handles.h"
#include "user/messages.h"
#include "vcl/border_style.h"

namespace {

// The language's "/" and its centre alignment: truncation toward zero. The sum is taken
// in 64 bits, so the centre of two 32-bit coordinates is always one itself.
int32_t centre(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) + int64_t(b)) / 2); }

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// One axis's list with a position kept once per kind.
class TargetList {
public:
    explicit TargetList(std::vector<SnapTarget>& out) : out_(out) {}
    void add(int32_t position, SnapKind kind, int line = -1) {
        const uint64_t key = (uint64_t(uint32_t(position)) << 8) | uint64_t(kind);
        if (seen_.insert(key).second) out_.push_back(SnapTarget{position, kind, line});
    }

private:
    std::vector<SnapTarget>& out_;
    std::unordered_set<uint64_t> seen_;
};

bool hasCaption(TFormBorderStyle style) { return (BorderStyleBits(style).Style & WS_CAPTION) == WS_CAPTION; }

void addShape(TargetList& xs, TargetList& ys, const DescriptionLine& line, const ShapeHandles& handles,
              int index) {
    const std::vector<POINT>& points = handles.points;
    if (line.command() == LineCommand::External) {
        // Its point is where the region is aligned; the region's own box is not known here.
        xs.add(points.front().x, SnapKind::ShapeEdge, index);
        ys.add(points.front().y, SnapKind::ShapeEdge, index);
        return;
    }
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](const POINT& a, const POINT& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](const POINT& a, const POINT& b) { return a.y < b.y; });
    xs.add(minX->x, SnapKind::ShapeEdge, index);
    xs.add(maxX->x, SnapKind::ShapeEdge, index);
    ys.add(minY->y, SnapKind::ShapeEdge, index);
    ys.add(maxY->y, SnapKind::ShapeEdge, index);
    xs.add(centre(minX->x, maxX->x), SnapKind::ShapeCentre, index);
    ys.add(centre(minY->y, maxY->y), SnapKind::ShapeCentre, index);
    // A box's corners are its bounding box's; a polygon's points lie anywhere inside it.
    if (handles.layout == ShapeHandles::Layout::Points) {
        for (const POINT& p : points) {
            xs.add(p.x, SnapKind::ShapeEdge, index);
            ys.add(p.y, SnapKind::ShapeEdge, index);
        }
    }
}

// A pair of a moving coordinate and a target, and the order in which pairs win.
struct Candidate {
    int64_t distance;
    SnapKind kind;
    size_t moving;
    bool beats(const Candidate& other) const {
        if (distance != other.distance) return distance < other.distance;
        if (kind != other.kind) return kind < other.kind;
        return moving < other.moving;
    }
};

} // namespace

SnapTargets snapTargets(const Document& document, const SimulatedWindow& window,
                        std::optional<size_t> excludeLine) {
    SnapTargets targets;
    TargetList xs(targets.x), ys(targets.y);
    const RECT client = window.clientRect();

    xs.add(0, SnapKind::WindowStart);
    ys.add(0, SnapKind::WindowStart);
    xs.add(window.width, SnapKind::WindowEnd);
    ys.add(window.height, SnapKind::WindowEnd);
    xs.add(window.width / 2, SnapKind::WindowCentre);
    ys.add(window.height / 2, SnapKind::WindowCentre);
    xs.add(client.left, SnapKind::ClientStart);
    ys.add(client.top, SnapKind::ClientStart);
    xs.add(client.right, SnapKind::ClientEnd);
    ys.add(client.bottom, SnapKind::ClientEnd);
    if (hasCaption(window.borderStyle)) ys.add(client.top - window.captionBarHeight(), SnapKind::CaptionTop);

    for (size_t i = 0; i < document.lineCount(); ++i) {
        if (excludeLine && *excludeLine == i) continue;
        const DescriptionLine line = document.parsedLine(i);
        if (!line.isShape()) continue;
        const ShapeHandles handles = shapeHandles(line, window);
        if (handles.layout == ShapeHandles::Layout::None || handles.points.empty()) continue;
        addShape(xs, ys, line, handles, static_cast<int>(i));
    }
    return targets;
}

AxisSnap snapAxis(const std::vector<int32_t>& moving, const std::vector<SnapTarget>& targets,
                  int32_t gridPitch, double tolerance) {
    AxisSnap snap;
    std::optional<Candidate> best;
    auto consider = [&](size_t index, const SnapTarget& target) {
        const int64_t delta = int64_t(target.position) - int64_t(moving[index]);
        if (!fitsInt32(delta)) return;
        const Candidate candidate{delta < 0 ? -delta : delta, target.kind, index};
        // A NaN tolerance lets nothing through, as a negative one.
        if (!(double(candidate.distance) <= tolerance)) return;
        // Equal pairs keep the first found: the target listed first.
        if (best && !candidate.beats(*best)) return;
        best = candidate;
        snap = AxisSnap{static_cast<int32_t>(delta), target, index};
    };
    for (size_t i = 0; i < moving.size(); ++i) {
        for (const SnapTarget& target : targets) consider(i, target);
        if (gridPitch <= 0) continue;
        // The multiples on either side (floor division, also below 0); the lower one first,
        // so that it wins when both are equally near.
        const int64_t m = moving[i], pitch = gridPitch;
        const int64_t below = (m >= 0 ? m / pitch : -((-m + pitch - 1) / pitch)) * pitch;
        for (const int64_t grid : {below, below + pitch})
            if (fitsInt32(grid)) consider(i, SnapTarget{static_cast<int32_t>(grid), SnapKind::Grid});
    }
    return snap;
}

PointSnap snapPoint(POINT p, const SnapTargets& targets, int32_t gridPitch, double tolerance) {
    return PointSnap{snapAxis({p.x}, targets.x, gridPitch, tolerance),
                     snapAxis({p.y}, targets.y, gridPitch, tolerance)};
}
