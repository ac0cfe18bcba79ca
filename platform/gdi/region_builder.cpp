#include "gdi/region_builder.h"

#include "gdi/invariant_check.h"

bool RegionBuilder::coalesce(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Box& p = boxes_[prevBandStart_ + i];
        const Box& c = boxes_[bandStart_ + i];
        if (p.x1 != c.x1 || p.x2 != c.x2) return false;
    }
    for (size_t i = prevBandStart_; i < bandStart_; ++i) boxes_[i].y2 = bandY2_;
    boxes_.resize(bandStart_);
    return true;
}

Region RegionBuilder::take() {
    Region r;
    if (!boxes_.empty()) {
        r.extents_ = Box{minX_, boxes_.front().y1, maxX_, boxes_.back().y2};
        if (boxes_.capacity() > 2 * boxes_.size() + 1024) boxes_.shrink_to_fit();
        r.boxes_ = std::move(boxes_);
    }
    boxes_.clear();
    bandStart_ = prevBandStart_ = 0;
    hasPrevBand_ = false;
    minX_ = INT32_MAX;
    maxX_ = INT32_MIN;
    // Every region the sweep, the shapes and clamped offsets make passes here.
    GDI_CHECK_CANONICAL(r);
    return r;
}
