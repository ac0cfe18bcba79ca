#include "gdi/region_builder.h"

#include <algorithm>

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

void RegionBuilder::appendBands(const Box* first, const Box* last) {
    if (first == last) return;
    // The first band the ordinary way: it may coalesce with the band before it.
    const Box* rest = first;
    beginBand(first->y1, first->y2);
    for (; rest != last && rest->y1 == first->y1; ++rest) addSpan(rest->x1, rest->x2);
    endBand();
    if (rest == last) return;
    const size_t at = boxes_.size();
    boxes_.insert(boxes_.end(), rest, last);
    // Locals: the members would be stored on every box (they might alias the boxes).
    int32_t minX = minX_, maxX = maxX_;
    for (const Box* b = rest; b != last; ++b) {
        minX = std::min(minX, b->x1);
        maxX = std::max(maxX, b->x2);
    }
    minX_ = minX;
    maxX_ = maxX;
    // The last copied band is the one a following band may continue.
    size_t lastBand = boxes_.size() - 1;
    while (lastBand > at && boxes_[lastBand - 1].y1 == boxes_.back().y1) --lastBand;
    prevBandStart_ = lastBand;
    hasPrevBand_ = true;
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
