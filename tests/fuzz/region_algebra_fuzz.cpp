// Decodes bytes into a sequence of region calls over a few handle slots (shapes with
// small and huge coordinates, every combine mode with aliased operands, offsets,
// deletes, calls on dead handles) and checks every result: the region's own invariant
// check (Region::isCanonical, coalescing included), GetRgnBox reporting the extents,
// PtInRegion agreeing with the rectangles, combine and offset agreeing with a point-wise
// oracle, and no handle left alive at the end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/region.h"

namespace {

// Aborting is what makes the fuzzer record the input as a failure, and the text on stderr tells
// which check stopped the run.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "region_algebra_fuzz: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

// A cursor over the fuzz input that keeps a pointer into the caller's buffer, so the buffer must
// outlive it. Reading past the end is allowed and yields zero bytes, which lets a step that began
// on the last byte still finish decoding.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    bool Empty() const { return FPos >= FSize; }
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    // Mostly small coordinates, sometimes ones at or beyond the plane's edges.
    int32_t Coordinate() {
        // The first byte picks the size class and the bytes after it give the value, so a
        // coordinate takes two or three bytes. On exhausted input the kind is 0 and the index is
        // 0, hence the coordinate is INT32_MIN, not 0.
        const uint8_t kind = Byte();
        // Huge shapes cost a row sweep each; keep them rare so that many sequences run.
        switch (kind % 32) {
        case 0: {
            static constexpr int32_t kHuge[] = {INT32_MIN, INT32_MAX, -32769,  -32768,
                                                32767,     32768,     1 << 20, -(1 << 20)};
            return kHuge[Byte() % 8];
        }
        case 1:
        case 2: return static_cast<int16_t>(Byte() << 8 | Byte());
        // The cast folds the upper half of the byte range to negative values: 200 becomes -56.
        default: return static_cast<int8_t>(Byte());
        }
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// Point test on rectangles in band order (checked by CheckRegion when they were made):
// the band holding y, then the rectangle in it that could hold x.
bool Contains(const std::vector<RECT>& rects, int32_t x, int32_t y) {
    // The binary search needs bottoms that never decrease, which band order gives. With
    // {0,0,10,4}, {0,4,4,6}, {6,4,10,6} and the point (5,5), it stops at the second rectangle, the
    // first whose bottom is above 5.
    const auto band =
        std::partition_point(rects.begin(), rects.end(), [&](const RECT& r) { return r.bottom <= y; });
    // The band found may start below y when y lies above the region or in a gap between two bands.
    if (band == rects.end() || band->top > y) return false;
    const auto bandEnd =
        std::partition_point(band, rects.end(), [&](const RECT& r) { return r.top == band->top; });
    // Within one band the rectangles run left to right, so the first with right > x is the sole
    // candidate. For (5,5) above that is {6,4,10,6}, whose left of 6 is past 5, so the point is
    // outside.
    const auto hit = std::partition_point(band, bandEnd, [&](const RECT& r) { return r.right <= x; });
    return hit != bandEnd && hit->left <= x;
}

// The region's invariants, box and complexity, PtInRegion at every corner.
void CheckRegion(HRGN region) {
    const Region* value = RegionOf(region);
    Check(value != nullptr, "a live handle without a region");
    // This has to come before the point tests, because Contains searches by band order and gives
    // meaningless answers on unordered rectangles.
    if (!value->isCanonical()) Fail(value->brokenInvariant());
    const std::vector<RECT> rects = GetRegionRects(region);
    RECT box{};
    const int kind = GetRgnBox(region, &box);
    if (rects.empty()) {
        Check(kind == NULLREGION && box == RECT{0, 0, 0, 0}, "empty region with a box");
        return;
    }
    const Box& extents = value->extents();
    Check(box == RECT{extents.x1, extents.y1, extents.x2, extents.y2}, "GetRgnBox differs from the extents");
    Check(kind == (rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION), "wrong complexity");
    // At most 64 rectangles are tested, spread evenly over the list: with 200 of them, i = 1 picks
    // index 3 and i = 63 picks index 196. Up to 64 rectangles, every one is tested.
    const size_t sampled = std::min<size_t>(rects.size(), 64);
    for (size_t i = 0; i < sampled; ++i) {
        const RECT& r = rects[i * rects.size() / sampled];
        Check(PtInRegion(region, r.left, r.top) == TRUE, "PtInRegion misses a top-left corner");
        // Right and bottom are exclusive, so the last pixel inside is one less on both axes.
        Check(PtInRegion(region, r.right - 1, r.bottom - 1) == TRUE,
              "PtInRegion misses a bottom-right corner");
        Check((PtInRegion(region, r.right, r.top) == TRUE) == Contains(rects, r.right, r.top),
              "PtInRegion disagrees right of a rectangle");
        // At INT32_MIN there is no column to the left, and computing left - 1 would overflow a
        // signed integer.
        if (r.left > INT32_MIN)
            Check((PtInRegion(region, r.left - 1, r.top) == TRUE) == Contains(rects, r.left - 1, r.top),
                  "PtInRegion disagrees left of a rectangle");
    }
}

// Points worth probing after a combine: the corners of both operands, and next to them.
std::vector<std::pair<int32_t, int32_t>> Probes(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const std::vector<RECT>* rects : {&a, &b}) {
        // An empty operand gives a count of 0, so the loop body, which divides by it, does not
        // run. With up to 32 rectangles per operand and four points each, a combine is probed at
        // no more than 256 points.
        const size_t count = std::min<size_t>(rects->size(), 32);
        for (size_t i = 0; i < count; ++i) {
            const RECT& r = (*rects)[i * rects->size() / count];
            points.push_back({r.left, r.top});
            points.push_back({r.right - 1, r.bottom - 1});
            if (r.right < INT32_MAX) points.push_back({r.right, r.top});
            if (r.bottom < INT32_MAX) points.push_back({r.left, r.bottom});
        }
    }
    return points;
}

// The truth table for one point. A combine treats points independently, so feeding this the
// membership of a point in both operands predicts its membership in the result.
bool Apply(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a; // RGN_COPY
    }
}

constexpr size_t kSlots = 6;

} // namespace

// Runs up to 64 steps, each led by one byte: its low three bits choose the call and its high four
// bits the slot. The byte 0x14, for example, is call 4 on slot 1, a combine. Each slot owns its
// handle, and a null slot stands for no region.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    std::array<HRGN, kSlots> slots{};
    // Leaks are measured against this count, so handles that were alive before the input do not
    // matter.
    const int liveAtStart = LiveRegionCount();
    // Replaces what a slot owns. The old handle is deleted first, since the slot holds the last
    // copy of it, and a null result simply leaves the slot empty.
    auto put = [&](size_t slot, HRGN region) {
        if (slots[slot]) DeleteObject(slots[slot]);
        slots[slot] = region;
        if (region) CheckRegion(region);
    };
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const uint8_t op = in.Byte();
        const size_t slot = (op >> 4) % kSlots;
        switch (op % 8) {
        case 0: {
            // Declarators are evaluated left to right while function arguments have no fixed
            // order, so the coordinates are read into variables before the call.
            const int32_t l = in.Coordinate(), t = in.Coordinate(), r = in.Coordinate(), b = in.Coordinate();
            put(slot, CreateRectRgn(l, t, r, b));
            break;
        }
        case 1: {
            const int32_t l = in.Coordinate(), t = in.Coordinate(), r = in.Coordinate(), b = in.Coordinate();
            put(slot, CreateEllipticRgn(l, t, r, b));
            break;
        }
        case 2: {
            const int32_t x1 = in.Coordinate(), y1 = in.Coordinate(), x2 = in.Coordinate(),
                          y2 = in.Coordinate();
            const int32_t w = in.Coordinate(), h = in.Coordinate();
            put(slot, CreateRoundRectRgn(x1, y1, x2, y2, w, h));
            break;
        }
        case 3: {
            std::vector<POINT> points(in.Byte() % 12);
            for (POINT& p : points) p = {in.Coordinate(), in.Coordinate()};
            const int fillMode = in.Byte() % 3; // 0 is no fill mode: no region
            HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode);
            if (points.size() < 2 || fillMode == 0)
                Check(region == nullptr, "polygon without a fill mode or points");
            put(slot, region);
            break;
        }
        case 4: {
            const uint8_t operands = in.Byte();
            // Both operands come from one byte and may name the same slot or the destination: 0x21
            // gives a = 33 % 6 = 3 and b = 2.
            const size_t a = operands % kSlots, b = (operands >> 4) % kSlots;
            const int mode = 1 + in.Byte() % 5;
            // The destination must be live for the call to be judged by its operands. This runs
            // before the validity test, so an operand that shares the destination's slot counts as
            // a live empty region.
            if (!slots[slot]) slots[slot] = CreateRectRgn(0, 0, 0, 0);
            const bool valid = slots[a] && (slots[b] || mode == RGN_COPY);
            // The operands are copied out before the call, because the destination may be one of
            // them and would then no longer hold its old pixels.
            const std::vector<RECT> before1 = GetRegionRects(slots[a]);
            const std::vector<RECT> before2 = GetRegionRects(slots[b]);
            const int kind = CombineRgn(slots[slot], slots[a], slots[b], mode);
            if (!valid) {
                Check(kind == ERROR, "combine with a dead operand succeeded");
                break;
            }
            Check(kind != ERROR, "combine of live regions failed");
            CheckRegion(slots[slot]);
            for (const auto& [x, y] : Probes(before1, before2))
                Check((PtInRegion(slots[slot], x, y) == TRUE) ==
                          Apply(mode, Contains(before1, x, y), Contains(before2, x, y)),
                      "combine disagrees with the point-wise operation");
            break;
        }
        case 5: {
            const int32_t dx = in.Coordinate(), dy = in.Coordinate();
            const std::vector<RECT> before = GetRegionRects(slots[slot]);
            const int kind = OffsetRgn(slots[slot], dx, dy);
            if (!slots[slot]) {
                Check(kind == ERROR, "offset of no region succeeded");
                break;
            }
            CheckRegion(slots[slot]);
            // The expected edges are computed in 64 bits, where the sum of two int32 values cannot
            // overflow. When an edge leaves the int32 range, the plain shift no longer describes
            // the result, so the exact comparison is dropped and CheckRegion alone applies.
            bool inRange = true;
            std::vector<RECT> shifted;
            for (const RECT& r : before) {
                const int64_t l = int64_t{r.left} + dx, t = int64_t{r.top} + dy;
                const int64_t rr = int64_t{r.right} + dx, b = int64_t{r.bottom} + dy;
                inRange = inRange && l >= INT32_MIN && rr <= INT32_MAX && t >= INT32_MIN && b <= INT32_MAX;
                shifted.push_back({static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(rr),
                                   static_cast<int32_t>(b)});
            }
            // Shifting keeps the band order, so the two lists can be compared element by element.
            if (inRange) Check(GetRegionRects(slots[slot]) == shifted, "offset moved rectangles wrongly");
            break;
        }
        case 6: {
            const BOOL deleted = DeleteObject(slots[slot]);
            Check(deleted == (slots[slot] ? TRUE : FALSE), "DeleteObject result");
            slots[slot] = nullptr;
            break;
        }
        default: {
            const size_t other = in.Byte() % kSlots;
            if (slots[slot] && slots[other]) {
                // Comparing lists is enough because both regions passed the canonical check, which
                // gives equal pixel sets the same rectangles.
                const bool same = GetRegionRects(slots[slot]) == GetRegionRects(slots[other]);
                Check((EqualRgn(slots[slot], slots[other]) == TRUE) == same,
                      "EqualRgn disagrees with the rectangles");
            }
            break;
        }
        }
    }
    // The slots still own their regions here, and these must go before the count below can show a
    // leak.
    for (HRGN& region : slots) {
        if (region) DeleteObject(region);
        region = nullptr;
    }
    Check(LiveRegionCount() == liveAtStart, "region handles leaked");
    return 0;
}
