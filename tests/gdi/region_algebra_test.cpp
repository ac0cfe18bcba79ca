// The region algebra: all five combine modes against a plain bool grid, the trivial
// cases, and offsets up to the int32 limits.
#include <cstdlib>
#include <random>

#include "gdi/region_shapes.h"
#include "gdi_test_support.h"

namespace {

// A bool per pixel of a fixed window that holds every random region.
constexpr int kX0 = -8, kY0 = -6, kW = 56, kH = 44;
using Grid = std::vector<bool>;

// Paints the rectangles into a row-major grid, where the pixel (0,0) has index 6 * 56 + 8 = 344.
// EXPECT_TRUE reports a pixel outside the window but carries on, so the bounds are tested again
// before the write.
Grid gridOf(const Region& r) {
    Grid g(kW * kH, false);
    for (const Box& b : r.rects())
        for (int y = b.y1; y < b.y2; ++y)
            for (int x = b.x1; x < b.x2; ++x) {
                EXPECT_TRUE(x >= kX0 && x < kX0 + kW && y >= kY0 && y < kY0 + kH)
                    << "pixel outside the window";
                if (x >= kX0 && x < kX0 + kW && y >= kY0 && y < kY0 + kH)
                    g[static_cast<size_t>((y - kY0) * kW + (x - kX0))] = true;
            }
    return g;
}

// The expected result, computed pixel by pixel without any region code. Both grids must have the
// same size, as those from gridOf do.
Grid combine(const Grid& a, const Grid& b, int mode) {
    Grid r(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        switch (mode) {
        case RGN_AND: r[i] = a[i] && b[i]; break;
        case RGN_OR: r[i] = a[i] || b[i]; break;
        case RGN_XOR: r[i] = a[i] != b[i]; break;
        case RGN_DIFF: r[i] = a[i] && !b[i]; break;
        case RGN_COPY: r[i] = a[i]; break;
        }
    }
    return r;
}

// Grids are compared as drawings so that a failure prints both pictures instead of two lists of
// bools.
std::string drawGrid(const Grid& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < kH; ++y) {
        std::string row;
        for (int x = 0; x < kW; ++x) row += g[static_cast<size_t>(y * kW + x)] ? '#' : '.';
        rows.push_back(row);
    }
    return art(rows);
}

// A random region and its grid: a few random shapes combined by random modes, or now and
// then one of the shapes the trivial cases look for (empty, one rectangle, the window).
HRGN randomRegion(std::mt19937& rng) {
    // Both bounds are inclusive. Each call advances the shared generator, so adding or reordering
    // calls changes what every later draw of a seed produces.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto shape = [&]() -> HRGN {
        // The ranges keep shapes inside the window: l + 12 is at most 48, which is kX0 + kW, and t
        // + 10 is at most 38, which is kY0 + kH. Widths and heights may be 0, so empty shapes
        // occur as well.
        const int l = pick(-8, 36), t = pick(-6, 28);
        const int r = l + pick(0, 12), b = t + pick(0, 10);
        switch (pick(0, 4)) {
        case 0: return CreateEllipticRgn(l, t, r, b);
        case 1: return CreateRoundRectRgn(l, t, r, b, pick(-6, 6), pick(-6, 6));
        case 2: {
            std::vector<POINT> pts(static_cast<size_t>(pick(3, 7)));
            // The vertices stop at column 47 and row 37, the last ones in the window. They are
            // drawn independently, so edges may cross, which is where the two fill modes differ.
            for (POINT& p : pts) p = {pick(-8, 47), pick(-6, 37)};
            return CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), pick(ALTERNATE, WINDING));
        }
        default: return CreateRectRgn(l, t, r, b);
        }
    };
    // Out of ten draws, one gives the empty region, one the full window and one a single shape;
    // the other seven go on to build a combination.
    switch (pick(0, 9)) {
    case 0: return CreateRectRgn(0, 0, 0, 0);
    case 1: return CreateRectRgn(kX0, kY0, kX0 + kW, kY0 + kH);
    case 2: return shape();
    default: break;
    }
    HRGN acc = shape();
    // One to five more shapes are merged in. The modes run from RGN_AND to RGN_DIFF and leave out
    // RGN_COPY, which would only copy the accumulated region onto itself.
    for (int n = pick(1, 5); n > 0; --n) {
        OwnedRgn next(shape());
        CombineRgn(acc, acc, next, pick(RGN_AND, RGN_DIFF));
    }
    // The raw handle passes to the caller, who must own it; the test below wraps it in an
    // OwnedRgn.
    return acc;
}

int expectedComplexity(const Region& r) {
    return r.isEmpty() ? NULLREGION : r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

class AlgebraTest : public GdiTest {};

// Set VEXTAL_GDI_SEED to rerun one seed.
TEST_F(AlgebraTest, CombineMatchesBoolGrid) {
    // With the variable set, first and last are equal and one seed runs; otherwise seeds 1 to 1500
    // do.
    const char* fixed = std::getenv("VEXTAL_GDI_SEED");
    const unsigned first = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : 1;
    const unsigned last = fixed ? first : 1500;
    for (unsigned seed = first; seed <= last; ++seed) {
        // One generator supplies both regions and later the probe points, so the seed alone
        // reproduces the whole case.
        std::mt19937 rng(seed);
        OwnedRgn a(randomRegion(rng)), b(randomRegion(rng));
        // The operands are checked first, so that a broken constructor is not mistaken for a
        // broken combine.
        ASSERT_TRUE(a.value().isCanonical()) << "seed " << seed;
        ASSERT_TRUE(b.value().isCanonical()) << "seed " << seed;
        const Grid ga = gridOf(a.value()), gb = gridOf(b.value());
        // The loop counts through the modes as consecutive integers, from RGN_AND = 1 to RGN_COPY
        // = 5.
        for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
            // A new destination with one pixel is made for each mode, so pixels left over from
            // before the call would show up in the drawing.
            OwnedRgn dest(CreateRectRgn(0, 0, 1, 1));
            const int kind = CombineRgn(dest, a, b, mode);
            const Region& result = dest.value();
            const std::string where = "mode " + std::to_string(mode) + ", seed " + std::to_string(seed) +
                                      " (rerun with VEXTAL_GDI_SEED=" + std::to_string(seed) + ")";
            ASSERT_TRUE(result.isCanonical()) << where;
            ASSERT_EQ(drawGrid(gridOf(result)), drawGrid(combine(ga, gb, mode))) << where;
            ASSERT_EQ(kind, expectedComplexity(result)) << where;
            // The value type gives the same answer, and contains() agrees with the boxes.
            if (mode == RGN_XOR) {
                // The operands are swapped on purpose: xor is symmetric, so b with a must give the
                // same rectangles as a with b.
                ASSERT_EQ(result, b.value().xored(a.value())) << where;
            }
            for (int i = 0; i < 40; ++i) {
                const int x = std::uniform_int_distribution<int>(kX0, kX0 + kW - 1)(rng);
                const int y = std::uniform_int_distribution<int>(kY0, kY0 + kH - 1)(rng);
                ASSERT_EQ(result.contains(x, y),
                          gridOf(result)[static_cast<size_t>((y - kY0) * kW + x - kX0)])
                    << where << " at " << x << "," << y;
            }
        }
    }
}

// The destination decides where the result is stored, not which operand comes first. That is why
// both columns of the table agree even for RGN_DIFF, where a minus b leaves columns 0 and 1 in
// either case.
TEST_F(AlgebraTest, DestMayBeEitherSource) {
    struct Case {
        int mode;
        std::vector<std::string> destIsFirst, destIsSecond;
    };
    // a = ####.. , b = ..####
    const std::vector<Case> cases = {
        {RGN_AND, {"..##.."}, {"..##.."}},  {RGN_OR, {"######"}, {"######"}},
        {RGN_XOR, {"##..##"}, {"##..##"}},  {RGN_DIFF, {"##...."}, {"##...."}},
        {RGN_COPY, {"####.."}, {"####.."}},
    };
    for (const Case& c : cases) {
        {
            OwnedRgn a(CreateRectRgn(0, 0, 4, 1)), b(CreateRectRgn(2, 0, 6, 1));
            CombineRgn(a, a, b, c.mode);
            EXPECT_EQ(draw(a, 0, 0, 6, 1), art(c.destIsFirst)) << "mode " << c.mode;
        }
        {
            // Fresh regions are needed because the call above overwrote a with its result.
            OwnedRgn a(CreateRectRgn(0, 0, 4, 1)), b(CreateRectRgn(2, 0, 6, 1));
            CombineRgn(b, a, b, c.mode);
            EXPECT_EQ(draw(b, 0, 0, 6, 1), art(c.destIsSecond)) << "mode " << c.mode;
        }
    }
}

// All three arguments are one handle, so the call must finish reading its sources before it
// replaces the destination. And, or and copy keep the region; xor and difference empty it.
TEST_F(AlgebraTest, RegionWithItself) {
    struct Case {
        int mode, kind;
        bool unchanged;
    };
    const std::vector<Case> cases = {
        {RGN_AND, COMPLEXREGION, true}, {RGN_OR, COMPLEXREGION, true}, {RGN_COPY, COMPLEXREGION, true},
        {RGN_XOR, NULLREGION, false},   {RGN_DIFF, NULLREGION, false},
    };
    for (const Case& c : cases) {
        OwnedRgn r(CreateEllipticRgn(0, 0, 12, 9));
        // A second ellipse built from the same numbers serves as the reference, since r itself is
        // overwritten.
        OwnedRgn before(CreateEllipticRgn(0, 0, 12, 9));
        EXPECT_EQ(CombineRgn(r, r, r, c.mode), c.kind) << "mode " << c.mode;
        EXPECT_EQ(EqualRgn(r, before), c.unchanged ? TRUE : FALSE) << "mode " << c.mode;
    }
}

// The calls build on one another: dest carries the result of one combine into the next, so their
// order matters.
TEST_F(AlgebraTest, ResultKinds) {
    OwnedRgn left(CreateRectRgn(0, 0, 10, 10)), right(CreateRectRgn(20, 0, 30, 10));
    OwnedRgn touching(CreateRectRgn(10, 0, 20, 10)), dest(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(dest, left, right, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(dest, left, right, RGN_OR), COMPLEXREGION);
    // At this point dest holds columns 0 to 9 and 20 to 29, and touching fills exactly the gap
    // between them.
    EXPECT_EQ(CombineRgn(dest, dest, touching, RGN_OR), SIMPLEREGION); // touching boxes merge
    EXPECT_EQ(GetRegionRects(dest), (std::vector<RECT>{{0, 0, 30, 10}}));
    // Xor takes columns 10 to 19 out again, which leaves two boxes and so a complex region.
    EXPECT_EQ(CombineRgn(dest, dest, touching, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(dest, left, left, RGN_DIFF), NULLREGION);
    // Stacked boxes of equal width coalesce into one.
    OwnedRgn top(CreateRectRgn(0, 0, 10, 5)), bottom(CreateRectRgn(0, 5, 10, 9));
    EXPECT_EQ(CombineRgn(dest, top, bottom, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(GetRegionRects(dest), (std::vector<RECT>{{0, 0, 10, 9}}));
}

TEST_F(AlgebraTest, UnknownModeLeavesDestUntouched) {
    // The destination shares no pixel with a or b, so a result written by mistake could not look
    // like the old contents. The modes 0 and 6 lie just outside the valid range of 1 to 5.
    OwnedRgn a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(2, 2, 6, 6)), dest(CreateRectRgn(7, 7, 9, 9));
    for (int mode : {0, 6, -1}) {
        EXPECT_EQ(CombineRgn(dest, a, b, mode), ERROR) << mode;
        EXPECT_EQ(GetRegionRects(dest), (std::vector<RECT>{{7, 7, 9, 9}})) << mode;
    }
}

TEST_F(AlgebraTest, TrivialCasesGiveTheSweepsAnswer) {
    // Each pair hits a shortcut (empty side, disjoint extents, a rectangle covering the
    // other side); the answer must be the canonical one all the same.
    const Region empty;
    const Region rect(Box{0, 0, 20, 20});
    // A ring inside the 20 by 20 rectangle, with a square hole. It needs several bands, so an
    // answer that wrongly falls back to its bounding box would not match.
    const Region ring = ellipseRegion(2, 2, 18, 18).subtracted(Region(Box{8, 8, 12, 12}));
    const Region far = ellipseRegion(100, 100, 110, 108);
    // The mixed pairs appear in both orders because difference is not symmetric: an empty left
    // side gives an empty result, while an empty right side gives the left one back.
    const Region pairs[][2] = {{empty, ring}, {ring, empty}, {rect, ring},  {ring, rect},
                               {ring, far},   {far, ring},   {empty, empty}};
    for (const auto& [a, b] : pairs) {
        const Region results[] = {a.united(b), a.intersected(b), a.subtracted(b), a.xored(b)};
        for (const Region& r : results) EXPECT_TRUE(r.isCanonical());
        // Identities that tie the four operations together.
        EXPECT_EQ(a.xored(b), a.united(b).subtracted(a.intersected(b)));
        EXPECT_EQ(a.subtracted(b).united(a.intersected(b)), a);
        EXPECT_EQ(a.united(b).intersected(a), a);
    }
    // These results are known without a sweep: the rectangle absorbs the ring, and the distant
    // ellipse shares no pixel with it.
    EXPECT_EQ(rect.united(ring), rect);
    EXPECT_EQ(rect.intersected(ring), ring);
    EXPECT_TRUE(ring.subtracted(rect).isEmpty());
    EXPECT_EQ(ring.subtracted(far), ring);
    EXPECT_TRUE(ring.intersected(far).isEmpty());
}

// One row of the offset table. The expected rectangles are checked on the value and on the handle,
// but kind only on the handle, since translated returns a region and no complexity.
struct OffsetCase {
    const char* name;
    std::vector<Box> boxes; // united into the region
    int32_t dx, dy;
    int kind;
    std::vector<RECT> expected;
};

TEST_F(AlgebraTest, OffsetClampsAtTheInt32Limits) {
    constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
    // Edges are added without wrapping and then held to the int32 range. In the clipped right edge
    // case, left is hi - 5 and right would be hi + 5, so it stops at hi and five columns remain.
    // In the last case lo + hi = -1 gives the new left and bottom edges, while the other two stay
    // at the limits.
    const std::vector<OffsetCase> cases = {
        {"plain shift", {{0, 0, 10, 10}}, 5, -7, SIMPLEREGION, {{5, -7, 15, 3}}},
        {"pushed past the right edge", {{0, 0, 10, 10}}, hi, 0, NULLREGION, {}},
        {"pushed past the top edge", {{0, -20, 10, -10}}, 0, lo, NULLREGION, {}},
        {"clipped at the right edge", {{0, 0, 10, 10}}, hi - 5, 3, SIMPLEREGION, {{hi - 5, 3, hi, 13}}},
        {"clipped at the bottom-left corner",
         {{-10, -10, 10, 10}},
         lo + 5,
         hi - 5,
         SIMPLEREGION,
         {{lo, hi - 15, lo + 15, hi}}},
        // The right box vanishes, leaving two equal bands that must become one.
        {"clamping coalesces bands",
         {{0, 0, 10, 10}, {20, 0, 30, 5}},
         hi - 15,
         0,
         SIMPLEREGION,
         {{hi - 15, 0, hi - 5, 10}}},
        {"extreme shift of a full-range box", {{lo, lo, hi, hi}}, hi, lo, SIMPLEREGION, {{-1, lo, hi, -1}}},
    };
    for (const OffsetCase& c : cases) {
        // Starts empty and collects the boxes further down, so the handle call works on the same
        // region as the value.
        OwnedRgn r(CreateRectRgn(0, 0, 0, 0));
        Region value;
        for (const Box& b : c.boxes) value = value.united(Region(b));
        // CreateRectRgn clips to the plane, so build the full-range ones from the value.
        const Region moved = value.translated(c.dx, c.dy);
        EXPECT_TRUE(moved.isCanonical()) << c.name;
        std::vector<RECT> rects;
        for (const Box& b : moved.rects()) rects.push_back({b.x1, b.y1, b.x2, b.y2});
        EXPECT_EQ(rects, c.expected) << c.name;
        // The full-range box begins at INT32_MIN, left of the plane, so it is checked on the value
        // alone. The other cases use small coordinates and go through both routes.
        if (value.extents().x1 >= kPlaneMin && value.extents().x2 <= kPlaneMax) {
            // Through the handle call as well.
            for (const Box& b : c.boxes) {
                OwnedRgn part(CreateRectRgn(b.x1, b.y1, b.x2, b.y2));
                CombineRgn(r, r, part, RGN_OR);
            }
            EXPECT_EQ(OffsetRgn(r, c.dx, c.dy), c.kind) << c.name;
            EXPECT_EQ(GetRegionRects(r), c.expected) << c.name;
        }
    }
}

// Clamping loses pixels, so a round trip restores the region only if no edge reaches a limit. The
// largest edge here is 2^30 + 500, about half of INT32_MAX, which leaves ample room.
TEST_F(AlgebraTest, OffsetThereAndBackKeepsTheRegion) {
    OwnedRgn r(CreateEllipticRgn(-300, -200, 500, 400));
    OwnedRgn original(CreateEllipticRgn(-300, -200, 500, 400));
    EXPECT_EQ(OffsetRgn(r, 1 << 30, -(1 << 30)), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(r, original));
    // The ellipse spans -300 to 500 and -200 to 400, so its centre is (100,100), and the moved
    // centre must be inside.
    EXPECT_TRUE(PtInRegion(r, (1 << 30) + 100, -(1 << 30) + 100));
    EXPECT_EQ(OffsetRgn(r, -(1 << 30), 1 << 30), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(r, original));
}

} // namespace
