#include "gdi/region.h"

#include <algorithm>

#include "gdi/invariant_check.h"
#include "gdi/region_builder.h"
#include "gdi/region_sweep.h"

namespace {

bool disjoint(const Box& a, const Box& b) {
    return a.x2 <= b.x1 || b.x2 <= a.x1 || a.y2 <= b.y1 || b.y2 <= a.y1;
}

bool encloses(const Box& outer, const Box& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

// A single-box region whose box covers the other region's extents covers all of it.
bool isRectCovering(const Region& r, const Region& other) {
    return r.rects().size() == 1 && encloses(r.extents(), other.extents());
}

int32_t clampAdd(int32_t v, int32_t d) {
    const int64_t s = int64_t{v} + d;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

} // namespace

Region::Region(const Box& box) {
    if (box.x1 < box.x2 && box.y1 < box.y2) {
        boxes_.push_back(box);
        extents_ = box;
    }
}

bool Region::contains(int32_t x, int32_t y) const {
    if (isEmpty() || x < extents_.x1 || x >= extents_.x2 || y < extents_.y1 || y >= extents_.y2) return false;
    // Boxes are ordered by band, and y2 grows with the band: the first box with y2 > y
    // starts the only band that can hold row y.
    auto it = std::partition_point(boxes_.begin(), boxes_.end(), [y](const Box& b) { return b.y2 <= y; });
    if (it == boxes_.end() || it->y1 > y) return false;
    const int32_t bandTop = it->y1;
    it = std::partition_point(it, boxes_.end(),
                              [x, bandTop](const Box& b) { return b.y1 == bandTop && b.x2 <= x; });
    return it != boxes_.end() && it->y1 == bandTop && it->x1 <= x;
}

Region Region::united(const Region& other) const {
    // An empty side or a rectangle swallowing the other side needs no sweep.
    if (other.isEmpty() || isRectCovering(*this, other)) return *this;
    if (isEmpty() || isRectCovering(other, *this)) return other;
    return sweepCombine(*this, other, RegionOp::Union);
}

Region Region::intersected(const Region& other) const {
    // Nothing in common, or one side is a rectangle around the other: no sweep needed.
    if (isEmpty() || other.isEmpty() || disjoint(extents_, other.extents_)) return Region();
    if (boxes_.size() == 1 && other.boxes_.size() == 1) {
        const Box &a = extents_, &b = other.extents_;
        return Region(
            Box{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)});
    }
    if (isRectCovering(*this, other)) return other;
    if (isRectCovering(other, *this)) return *this;
    return sweepCombine(*this, other, RegionOp::Intersect);
}

Region Region::subtracted(const Region& other) const {
    // Nothing to take away, or a rectangle that takes away everything.
    if (isEmpty() || other.isEmpty() || disjoint(extents_, other.extents_)) return *this;
    if (isRectCovering(other, *this)) return Region();
    return sweepCombine(*this, other, RegionOp::Subtract);
}

Region Region::xored(const Region& other) const {
    // With an empty side the other side survives whole.
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return sweepCombine(*this, other, RegionOp::Xor);
}

Region Region::translated(int32_t dx, int32_t dy) const {
    if (isEmpty()) return *this;
    const int64_t lo = INT32_MIN, hi = INT32_MAX;
    if (extents_.x1 + int64_t{dx} >= lo && extents_.x2 + int64_t{dx} <= hi &&
        extents_.y1 + int64_t{dy} >= lo && extents_.y2 + int64_t{dy} <= hi) {
        // Every coordinate stays in range: a plain shift keeps all invariants.
        Region r = *this;
        for (Box& b : r.boxes_) b = Box{b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy};
        r.extents_ = Box{extents_.x1 + dx, extents_.y1 + dy, extents_.x2 + dx, extents_.y2 + dy};
        GDI_CHECK_CANONICAL(r);
        return r;
    }
    // Clamping can empty boxes and bands, after which neighbours may need coalescing:
    // rebuild through the builder.
    RegionBuilder out(boxes_.size());
    for (size_t i = 0; i < boxes_.size();) {
        const int32_t y1 = clampAdd(boxes_[i].y1, dy), y2 = clampAdd(boxes_[i].y2, dy);
        const int32_t top = boxes_[i].y1;
        if (y1 < y2) out.beginBand(y1, y2);
        for (; i < boxes_.size() && boxes_[i].y1 == top; ++i)
            if (y1 < y2) out.addSpan(clampAdd(boxes_[i].x1, dx), clampAdd(boxes_[i].x2, dx));
        if (y1 < y2) out.endBand();
    }
    return out.take();
}

const char* Region::brokenInvariant() const {
    if (boxes_.empty())
        return extents_ == Box{0, 0, 0, 0} ? nullptr : "the empty region's extents are not (0, 0, 0, 0)";
    Box ext{INT32_MAX, boxes_.front().y1, INT32_MIN, boxes_.back().y2};
    size_t prevStart = 0, prevCount = 0;
    bool hasPrev = false;
    for (size_t i = 0; i < boxes_.size();) {
        const size_t start = i;
        const int32_t y1 = boxes_[i].y1, y2 = boxes_[i].y2;
        if (y1 >= y2) return "a box is empty (y1 >= y2)";
        for (; i < boxes_.size() && boxes_[i].y1 == y1; ++i) {
            const Box& b = boxes_[i];
            if (b.y2 != y2) return "the boxes of a band do not share y2";
            if (b.x1 >= b.x2) return "a box is empty (x1 >= x2)";
            if (i > start && boxes_[i - 1].x2 >= b.x1)
                return "boxes of a band overlap, touch or are not sorted by x";
        }
        const size_t count = i - start;
        if (hasPrev) {
            const int32_t prevY2 = boxes_[prevStart].y2;
            if (y1 < prevY2) return "bands overlap or are not sorted by y";
            if (y1 == prevY2 && count == prevCount &&
                std::equal(boxes_.begin() + static_cast<std::ptrdiff_t>(start),
                           boxes_.begin() + static_cast<std::ptrdiff_t>(i),
                           boxes_.begin() + static_cast<std::ptrdiff_t>(prevStart),
                           [](const Box& a, const Box& b) { return a.x1 == b.x1 && a.x2 == b.x2; }))
                return "two bands that touch vertically hold the same spans (not coalesced)";
        }
        ext.x1 = std::min(ext.x1, boxes_[start].x1);
        ext.x2 = std::max(ext.x2, boxes_[i - 1].x2);
        prevStart = start;
        prevCount = count;
        hasPrev = true;
    }
    return ext == extents_ ? nullptr : "extents are not the bounding box of the boxes";
}
