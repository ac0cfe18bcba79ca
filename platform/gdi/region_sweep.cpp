#include "gdi/region_sweep.h"

#include <algorithm>

#include "gdi/invariant_check.h"
#include "gdi/region_builder.h"

// The sweep walks both band lists from the top. Where only one operand has a band, the
// policy decides whether that band is kept (keepA / keepB); where both have one, the
// policy's overlap() merges the two span lists of that y range. The builder merges
// touching spans and coalesces equal bands, so the policies only emit spans in x order.
namespace {

using BoxIt = const Box*;

struct UnionPolicy {
    static constexpr bool keepA = true, keepB = true;
    static void overlap(RegionBuilder& out, BoxIt a, BoxIt aEnd, BoxIt b, BoxIt bEnd) {
        while (a != aEnd && b != bEnd) {
            if (a->x1 < b->x1) {
                out.addSpan(a->x1, a->x2);
                ++a;
            } else {
                out.addSpan(b->x1, b->x2);
                ++b;
            }
        }
        for (; a != aEnd; ++a) out.addSpan(a->x1, a->x2);
        for (; b != bEnd; ++b) out.addSpan(b->x1, b->x2);
    }
};

struct IntersectPolicy {
    static constexpr bool keepA = false, keepB = false;
    static void overlap(RegionBuilder& out, BoxIt a, BoxIt aEnd, BoxIt b, BoxIt bEnd) {
        while (a != aEnd && b != bEnd) {
            out.addSpan(std::max(a->x1, b->x1), std::min(a->x2, b->x2));
            if (a->x2 < b->x2) {
                ++a;
            } else if (b->x2 < a->x2) {
                ++b;
            } else {
                ++a;
                ++b;
            }
        }
    }
};

struct SubtractPolicy {
    static constexpr bool keepA = true, keepB = false;
    static void overlap(RegionBuilder& out, BoxIt a, BoxIt aEnd, BoxIt b, BoxIt bEnd) {
        int32_t x1 = a->x1; // left edge of what remains of *a
        while (a != aEnd && b != bEnd) {
            if (b->x2 <= x1) {
                ++b; // b lies left of the rest of a
            } else if (b->x1 >= a->x2) {
                out.addSpan(x1, a->x2); // b lies right of a: a's rest survives
                if (++a != aEnd) x1 = a->x1;
            } else {
                out.addSpan(x1, b->x1); // empty when b covers a's left edge
                if (b->x2 >= a->x2) {
                    if (++a != aEnd) x1 = a->x1;
                } else {
                    x1 = b->x2;
                    ++b;
                }
            }
        }
        if (a != aEnd) {
            out.addSpan(x1, a->x2);
            for (++a; a != aEnd; ++a) out.addSpan(a->x1, a->x2);
        }
    }
};

// Symmetric difference of the two span lists in one pass: the pieces covered by exactly
// one side survive; the common part of two overlapping spans is dropped.
struct XorPolicy {
    static constexpr bool keepA = true, keepB = true;
    static void overlap(RegionBuilder& out, BoxIt a, BoxIt aEnd, BoxIt b, BoxIt bEnd) {
        int32_t ax1 = a->x1, ax2 = a->x2, bx1 = b->x1, bx2 = b->x2;
        for (;;) {
            if (ax2 <= bx1) {
                out.addSpan(ax1, ax2);
                if (++a == aEnd) break;
                ax1 = a->x1, ax2 = a->x2;
            } else if (bx2 <= ax1) {
                out.addSpan(bx1, bx2);
                if (++b == bEnd) break;
                bx1 = b->x1, bx2 = b->x2;
            } else {
                if (ax1 < bx1)
                    out.addSpan(ax1, bx1);
                else
                    out.addSpan(bx1, ax1);
                // The overlap [max(x1), min(x2)) is dropped; what sticks out continues.
                if (ax2 < bx2) {
                    bx1 = ax2;
                    if (++a == aEnd) break;
                    ax1 = a->x1, ax2 = a->x2;
                } else if (bx2 < ax2) {
                    ax1 = bx2;
                    if (++b == bEnd) break;
                    bx1 = b->x1, bx2 = b->x2;
                } else {
                    if (++a != aEnd) ax1 = a->x1, ax2 = a->x2;
                    if (++b != bEnd) bx1 = b->x1, bx2 = b->x2;
                    if (a == aEnd || b == bEnd) break;
                }
            }
        }
        // One side is exhausted; the other's current (possibly trimmed) span and the rest.
        if (a != aEnd) {
            out.addSpan(ax1, ax2);
            for (++a; a != aEnd; ++a) out.addSpan(a->x1, a->x2);
        } else if (b != bEnd) {
            out.addSpan(bx1, bx2);
            for (++b; b != bEnd; ++b) out.addSpan(b->x1, b->x2);
        }
    }
};

BoxIt bandEnd(BoxIt band, BoxIt end) {
    const int32_t y1 = band->y1;
    while (band != end && band->y1 == y1) ++band;
    return band;
}

void appendBand(RegionBuilder& out, BoxIt band, BoxIt end, int32_t y1, int32_t y2) {
    out.beginBand(y1, y2);
    for (; band != end; ++band) out.addSpan(band->x1, band->x2);
    out.endBand();
}

// Appends the bands from r on, the first of them cut to start no higher than ybot.
void appendRest(RegionBuilder& out, BoxIt r, BoxIt end, int32_t ybot) {
    if (r == end) return;
    BoxIt whole = r;
    if (r->y1 < ybot) {
        whole = bandEnd(r, end);
        appendBand(out, r, whole, ybot, r->y2);
    }
    out.appendBands(whole, end);
}

// The end of the bands from band on that lie wholly above y. Band bottoms grow from band
// to band, so those bands are a prefix: found by bisection, not by walking every box.
BoxIt bandsAbove(BoxIt band, BoxIt end, int32_t y) {
    return std::partition_point(band, end, [y](const Box& b) { return b.y2 <= y; });
}

template <class Policy>
Region sweep(const Region& ra, const Region& rb) {
    const std::vector<Box>& va = ra.rects();
    const std::vector<Box>& vb = rb.rects();
    BoxIt r1 = va.data(), r1End = va.data() + va.size();
    BoxIt r2 = vb.data(), r2End = vb.data() + vb.size();
    // Bands split where the other operand's bands begin and end; twice the input is room
    // enough for the usual case without regrowing.
    RegionBuilder out(Policy::keepB ? 2 * (va.size() + vb.size()) : va.size() + vb.size());

    // ybot: everything above it has been emitted; a band whose top is above ybot was
    // partly consumed by the previous step.
    int32_t ybot = std::min(r1->y1, r2->y1);
    while (r1 != r1End && r2 != r2End) {
        const BoxIt b1End = bandEnd(r1, r1End);
        const BoxIt b2End = bandEnd(r2, r2End);
        const int32_t r1y1 = std::max(r1->y1, ybot);
        const int32_t r2y1 = std::max(r2->y1, ybot);
        int32_t ytop;
        // Whole bands of one operand above the other's next band are kept or dropped as
        // they are, in one step.
        if (r1y1 == r1->y1 && b1End != r1End && b1End->y2 <= r2y1) {
            const BoxIt above = bandsAbove(b1End, r1End, r2y1);
            if (Policy::keepA) out.appendBands(r1, above);
            ybot = (above - 1)->y2;
            r1 = above;
            continue;
        }
        if (r2y1 == r2->y1 && b2End != r2End && b2End->y2 <= r1y1) {
            const BoxIt above = bandsAbove(b2End, r2End, r1y1);
            if (Policy::keepB) out.appendBands(r2, above);
            ybot = (above - 1)->y2;
            r2 = above;
            continue;
        }
        if (r1y1 < r2y1) {
            if (Policy::keepA) appendBand(out, r1, b1End, r1y1, std::min(r1->y2, r2y1));
            ytop = r2y1;
        } else if (r2y1 < r1y1) {
            if (Policy::keepB) appendBand(out, r2, b2End, r2y1, std::min(r2->y2, r1y1));
            ytop = r1y1;
        } else {
            ytop = r1y1;
        }
        ybot = std::min(r1->y2, r2->y2);
        if (ybot > ytop) {
            out.beginBand(ytop, ybot);
            Policy::overlap(out, r1, b1End, r2, b2End);
            out.endBand();
        }
        if (r1->y2 == ybot) r1 = b1End;
        if (r2->y2 == ybot) r2 = b2End;
    }
    if (Policy::keepA) appendRest(out, r1, r1End, ybot);
    if (Policy::keepB) appendRest(out, r2, r2End, ybot);
    return out.take();
}

} // namespace

Region sweepCombine(const Region& a, const Region& b, RegionOp op) {
    GDI_CHECK(!a.isEmpty() && !b.isEmpty(), "sweepCombine got an empty operand");
    switch (op) {
    case RegionOp::Union: return sweep<UnionPolicy>(a, b);
    case RegionOp::Intersect: return sweep<IntersectPolicy>(a, b);
    case RegionOp::Subtract: return sweep<SubtractPolicy>(a, b);
    case RegionOp::Xor: return sweep<XorPolicy>(a, b);
    }
    return Region();
}
