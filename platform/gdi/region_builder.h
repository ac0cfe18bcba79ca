#pragma once
// RegionBuilder: appends a region band by band, top to bottom, keeping the banded
// invariants of region.h. It is the one place where boxes are appended: the combine
// sweep and the shape constructors both build through it, so coalescing lives here.
#include "gdi/region.h"

class RegionBuilder {
public:
    RegionBuilder() = default;
    explicit RegionBuilder(size_t expectedBoxes) { reserve(expectedBoxes); }
    // Room for this many boxes, so that large shapes are not built by repeated growth.
    void reserve(size_t boxes) { boxes_.reserve(boxes); }

    // Starts the band y1 <= y < y2. Requires y1 < y2 and y1 >= the previous band's y2.
    void beginBand(int32_t y1, int32_t y2) {
        bandY1_ = y1;
        bandY2_ = y2;
        bandStart_ = boxes_.size();
    }
    // Adds x1 <= x < x2 to the open band. Spans must come sorted by x1; a span that
    // overlaps or touches the previous one of the band is merged into it, empty ones are
    // dropped. Forced inline: it runs once per box of every sweep and shape.
    [[gnu::always_inline]] void addSpan(int32_t x1, int32_t x2) {
        if (x1 >= x2) return;
        if (boxes_.size() > bandStart_ && x1 <= boxes_.back().x2) {
            if (x2 > boxes_.back().x2) boxes_.back().x2 = x2;
            return;
        }
        boxes_.push_back(Box{x1, bandY1_, x2, bandY2_});
    }
    // Closes the open band: an empty band vanishes, a band that continues the previous
    // one with the same spans is coalesced into it.
    [[gnu::always_inline]] void endBand() {
        const size_t count = boxes_.size() - bandStart_;
        if (count == 0) return;
        if (boxes_[bandStart_].x1 < minX_) minX_ = boxes_[bandStart_].x1;
        if (boxes_.back().x2 > maxX_) maxX_ = boxes_.back().x2;
        if (hasPrevBand_ && bandStart_ - prevBandStart_ == count && boxes_[prevBandStart_].y2 == bandY1_ &&
            boxes_[prevBandStart_].x1 == boxes_[bandStart_].x1 && coalesce(count))
            return;
        prevBandStart_ = bandStart_;
        hasPrevBand_ = true;
    }

    // Appends whole bands of a canonical region, [first, last) ending on a band boundary,
    // above nothing the builder holds. They need no merging among themselves: only the
    // first may continue the builder's last band. Copied in bulk, which is what makes a
    // small shape combined with a large region cost little more than a copy.
    void appendBands(const Box* first, const Box* last);

    // The finished region; the builder is left empty. Room reserved well beyond the
    // result is given back.
    Region take();

private:
    // Merges the open band into the previous one when their spans are equal.
    bool coalesce(size_t count);

    std::vector<Box> boxes_;
    size_t bandStart_ = 0;     // first box of the open band
    size_t prevBandStart_ = 0; // first box of the last closed band (if any)
    bool hasPrevBand_ = false;
    int32_t bandY1_ = 0, bandY2_ = 0;
    int32_t minX_ = INT32_MAX, maxX_ = INT32_MIN;
};
