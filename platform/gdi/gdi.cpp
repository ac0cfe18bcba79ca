#include "gdi/gdi.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "base/never_destroyed.h"
#include "gdi/region.h"
#include "gdi/region_shapes.h"

// A handle is an id, never an address: a slot index in the low 32 bits and the slot's
// generation in the high 32 bits. Deleting a region bumps its slot's generation, so a
// deleted or made-up handle finds nothing; a slot is reused only under a new generation,
// so an id is never handed out twice (until a slot has been reused 2^32 times). Slots
// live in a deque, with a list of the free slots' indices: creating a region costs no
// map node, and a pointer that find() gave survives later adds. The table is
// the one piece of state of this layer; like every region call it is used from the GUI
// thread only.
namespace {

class RegionTable {
public:
    HRGN add(Region region) {
        uint32_t index;
        if (free_.empty()) {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        } else {
            index = free_.back();
            free_.pop_back();
        }
        Slot& slot = slots_[index];
        slot.region = std::move(region);
        slot.live = true;
        ++live_;
        return reinterpret_cast<HRGN>(encode(index, slot.generation));
    }
    // nullptr for 0, deleted and unknown handles.
    Region* find(HRGN handle) {
        const uint64_t id = reinterpret_cast<uintptr_t>(handle);
        const uint64_t index = (id & 0xFFFFFFFFu);
        if (id == 0 || index == 0 || index > slots_.size()) return nullptr;
        Slot& slot = slots_[index - 1];
        return slot.live && slot.generation == static_cast<uint32_t>(id >> 32) ? &slot.region : nullptr;
    }
    bool remove(HRGN handle) {
        Region* region = find(handle);
        if (!region) return false;
        const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle) & 0xFFFFFFFFu) - 1;
        Slot& slot = slots_[index];
        slot.region = Region();
        slot.live = false;
        ++slot.generation;
        free_.push_back(index);
        --live_;
        return true;
    }
    int size() const { return live_; }

private:
    struct Slot {
        Region region;
        uint32_t generation = 0;
        bool live = false;
    };
    // Index 0 is kept for "no region": slot i has index i + 1.
    static uint64_t encode(uint32_t index, uint32_t generation) {
        return (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(index) + 1);
    }

    std::deque<Slot> slots_; // a deque: pointers from find() survive later adds
    std::vector<uint32_t> free_;
    int live_ = 0;
};

// Never destroyed: a window or component destroyed at exit may still delete its region.
RegionTable& table() {
    static NeverDestroyed<RegionTable> instance;
    return instance.Get();
}

int complexity(const Region& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT toRect(const Box& b) { return RECT{b.x1, b.y1, b.x2, b.y2}; }

} // namespace

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return table().add(rectRegion(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT& rect) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return table().add(ellipseRegion(left, top, right, bottom));
}

HRGN CreateEllipticRgnIndirect(const RECT& rect) {
    return CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom);
}

HRGN CreateRoundRectRgn(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
    return table().add(roundRectRegion(x1, y1, x2, y2, w, h));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (points == nullptr || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    std::vector<Point> pts(static_cast<size_t>(count));
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = Point{points[i].x, points[i].y};
    return table().add(
        polygonRegion(pts, fillMode == ALTERNATE ? FillRule::EvenOdd : FillRule::NonZeroWinding));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = table().find(dest);
    const Region* a = table().find(src1);
    if (d == nullptr || a == nullptr) return ERROR;
    if (mode == RGN_COPY) {
        *d = *a;
        return complexity(*d);
    }
    const Region* b = table().find(src2);
    if (b == nullptr) return ERROR;
    // The result is computed in full before dest is replaced, so dest may be a source.
    Region result;
    switch (mode) {
    case RGN_AND: result = a->intersected(*b); break;
    case RGN_OR: result = a->united(*b); break;
    case RGN_XOR: result = a->xored(*b); break;
    case RGN_DIFF: result = a->subtracted(*b); break;
    default: return ERROR;
    }
    *d = std::move(result);
    return complexity(*d);
}

int OffsetRgn(HRGN rgn, int32_t dx, int32_t dy) {
    Region* r = table().find(rgn);
    if (r == nullptr) return ERROR;
    *r = r->translated(dx, dy);
    return complexity(*r);
}

int GetRgnBox(HRGN rgn, RECT* box) {
    const Region* r = table().find(rgn);
    if (r == nullptr || box == nullptr) return ERROR;
    *box = toRect(r->extents());
    return complexity(*r);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    const Region* ra = table().find(a);
    const Region* rb = table().find(b);
    return ra != nullptr && rb != nullptr && *ra == *rb ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN rgn, int32_t x, int32_t y) {
    const Region* r = table().find(rgn);
    return r != nullptr && r->contains(x, y) ? TRUE : FALSE;
}

BOOL DeleteObject(HRGN rgn) { return table().remove(rgn) ? TRUE : FALSE; }

std::vector<RECT> GetRegionRects(HRGN rgn) {
    std::vector<RECT> rects;
    if (const Region* r = table().find(rgn)) {
        rects.reserve(r->rects().size());
        for (const Box& b : r->rects()) rects.push_back(toRect(b));
    }
    return rects;
}

int LiveRegionCount() { return table().size(); }

const Region* RegionOf(HRGN rgn) { return table().find(rgn); }
