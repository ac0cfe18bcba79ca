#pragma once
// Region: a set of pixels stored as half-open boxes in y-x banded form. A plain value:
// copies are independent, nothing is shared, operations are const and return new regions.
//
// Invariants (checked by isCanonical(); every operation keeps them, and checked builds
// check every region made, see invariant_check.h):
// - every box is non-empty: x1 < x2 and y1 < y2; a box covers x1 <= x < x2, y1 <= y < y2;
// - boxes are grouped in bands: the boxes of a band share y1 and y2, and are sorted by x;
//   within a band no two boxes overlap or touch (left.x2 < right.x1);
// - bands are sorted by y and do not overlap (a band's y1 >= the previous band's y2);
// - two bands that touch vertically (previous y2 == next y1) never hold the same x spans:
//   such bands are coalesced into one;
// - extents is the bounding box of all boxes, and (0, 0, 0, 0) for the empty region.
// Together these make the representation unique: two regions cover the same pixels
// exactly when their box lists are equal.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Box {
    int32_t x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

class Region {
public:
    Region() = default;
    // The pixels of the box; empty unless x1 < x2 and y1 < y2 (no normalisation here).
    explicit Region(const Box& box);

    bool isEmpty() const { return boxes_.empty(); }
    const Box& extents() const { return extents_; }
    const std::vector<Box>& rects() const { return boxes_; }
    bool contains(int32_t x, int32_t y) const;

    [[nodiscard]] Region united(const Region& other) const;
    [[nodiscard]] Region intersected(const Region& other) const;
    [[nodiscard]] Region subtracted(const Region& other) const;
    [[nodiscard]] Region xored(const Region& other) const;
    // Offset by (dx, dy). Coordinates that would leave the int32 range are clamped to it,
    // so pixels pushed past INT32_MIN or INT32_MAX are lost (never wrapped).
    [[nodiscard]] Region translated(int32_t dx, int32_t dy) const;

    bool operator==(const Region& other) const { return boxes_ == other.boxes_; }
    bool isCanonical() const { return brokenInvariant() == nullptr; }
    // The first rule above that this region breaks, in words; nullptr when it keeps them all.
    const char* brokenInvariant() const;

private:
    friend class RegionBuilder;
    std::vector<Box> boxes_;
    Box extents_{0, 0, 0, 0};
};
