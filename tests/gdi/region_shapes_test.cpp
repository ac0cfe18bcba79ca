// The shape constructors against golden drawings and against the pixel rules of gdi.h
// applied one pixel at a time.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>

#include "gdi/region_shapes.h"
#include "gdi_test_support.h"

namespace {

using PixelRule = std::function<bool(int64_t, int64_t)>;

std::string drawRule(const PixelRule& inside, int x0, int y0, int w, int h) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) row += inside(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return art(rows);
}

HRGN polygon(const std::vector<POINT>& pts, int mode) {
    return CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), mode);
}

class ShapeTest : public GdiTest {};

struct Golden {
    const char* name;
    std::function<HRGN()> make;
    int w, h;
    std::vector<std::string> rows;
};

TEST_F(ShapeTest, SmallShapesMatchTheirDrawings) {
    const std::vector<Golden> cases = {
        {"ellipse 4x4", [] { return CreateEllipticRgn(0, 0, 4, 4); }, 4, 4, {".##.", "####", "####", ".##."}},
        {"ellipse 6x4",
         [] { return CreateEllipticRgn(0, 0, 6, 4); },
         6,
         4,
         {".####.", "######", "######", ".####."}},
        {"ellipse 5x3, odd sizes",
         [] { return CreateEllipticRgn(0, 0, 5, 3); },
         5,
         3,
         {".###.", "#####", ".###."}},
        // The corner centres of a 3x3 box lie just inside the inscribed circle.
        {"ellipse 3x3", [] { return CreateEllipticRgn(0, 0, 3, 3); }, 3, 3, {"###", "###", "###"}},
        {"ellipse 1x1", [] { return CreateEllipticRgn(0, 0, 1, 1); }, 3, 1, {"#.."}},
        {"ellipse, swapped corners",
         [] { return CreateEllipticRgn(6, 4, 0, 0); },
         6,
         4,
         {".####.", "######", "######", ".####."}},
        {"round rect 8x6, 4x4 corners",
         [] { return CreateRoundRectRgn(0, 0, 8, 6, 4, 4); },
         8,
         6,
         {".######.", "########", "########", "########", "########", ".######."}},
        {"round rect 10x8, 6x8 corners",
         [] { return CreateRoundRectRgn(0, 0, 10, 8, 6, 8); },
         10,
         8,
         {"..######..", ".########.", "##########", "##########", "##########", "##########", ".########.",
          "..######.."}},
        {"triangle",
         [] {
             return polygon({{0, 0}, {4, 0}, {4, 4}}, ALTERNATE);
         },
         4,
         4,
         {"####", ".###", "..##", "...#"}},
        // Crossings through pixel centres: a span includes its entering crossing and
        // excludes its exiting one.
        {"diamond",
         [] {
             return polygon({{2, 0}, {4, 2}, {2, 4}, {0, 2}}, ALTERNATE);
         },
         4,
         4,
         {".#..", "###.", "###.", ".#.."}},
        {"L shape with horizontal edges",
         [] {
             return polygon({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, WINDING);
         },
         4,
         4,
         {"####", "####", "##..", "##.."}},
    };
    for (const Golden& c : cases) {
        OwnedRgn r(c.make());
        EXPECT_EQ(draw(r, 0, 0, c.w, c.h), art(c.rows)) << c.name;
        EXPECT_TRUE(r.value().isCanonical()) << c.name;
        // Nothing outside the drawing.
        EXPECT_TRUE(r.value().subtracted(Region(Box{0, 0, c.w, c.h})).isEmpty()) << c.name;
    }
}

TEST_F(ShapeTest, MainWindowOutlineCutsOnePixelPerCorner) {
    // "U0,0,W,H,5,5" on a 360 x 119 window.
    OwnedRgn r(CreateRoundRectRgn(0, 0, 360, 119, 5, 5));
    const std::vector<RECT> expected = {{1, 0, 359, 1}, {0, 1, 360, 118}, {1, 118, 359, 119}};
    EXPECT_EQ(GetRegionRects(r), expected);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {359, 0}, {0, 118}, {359, 118}})
        EXPECT_FALSE(PtInRegion(r, x, y)) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {358, 118}, {359, 117}})
        EXPECT_TRUE(PtInRegion(r, x, y)) << x << "," << y;
}

TEST_F(ShapeTest, RoundRectCornerSizesAreClampedAndUnsigned) {
    struct Case {
        int w, h;
        std::function<HRGN()> same;
        const char* why;
    };
    const std::vector<Case> cases = {
        {10, 8, [] { return CreateEllipticRgn(0, 0, 10, 8); }, "corners the box's size make the ellipse"},
        {100, 100, [] { return CreateEllipticRgn(0, 0, 10, 8); }, "larger corners are clamped"},
        {-100, -100, [] { return CreateEllipticRgn(0, 0, 10, 8); }, "negative larger corners too"},
        {-4, -6, [] { return CreateRoundRectRgn(0, 0, 10, 8, 4, 6); }, "signs are ignored"},
        {4, -6, [] { return CreateRoundRectRgn(10, 8, 0, 0, 4, 6); }, "swapped box corners"},
        {0, 6, [] { return CreateRectRgn(0, 0, 10, 8); }, "no width: plain box"},
        {6, 0, [] { return CreateRectRgn(0, 0, 10, 8); }, "no height: plain box"},
    };
    for (const Case& c : cases) {
        OwnedRgn r(CreateRoundRectRgn(0, 0, 10, 8, c.w, c.h));
        OwnedRgn same(c.same());
        EXPECT_EQ(draw(r, -1, -1, 12, 10), draw(same, -1, -1, 12, 10)) << c.why;
        EXPECT_TRUE(EqualRgn(r, same)) << c.why;
    }
}

TEST_F(ShapeTest, EmptyShapesAreValidHandles) {
    const POINT line[] = {{0, 0}, {5, 5}, {10, 10}};
    const POINT two[] = {{0, 0}, {0, 10}};
    const std::vector<std::pair<const char*, HRGN>> cases = {
        {"rect of zero width", CreateRectRgn(5, 0, 5, 10)},
        {"rect of zero height", CreateRectRgn(0, 5, 10, 5)},
        {"ellipse of zero width", CreateEllipticRgn(3, 0, 3, 10)},
        {"round rect of zero height", CreateRoundRectRgn(0, 4, 10, 4, 3, 3)},
        {"collinear polygon", CreatePolygonRgn(line, 3, ALTERNATE)},
        {"two-point polygon", CreatePolygonRgn(two, 2, WINDING)},
        {"rect entirely outside the plane", CreateRectRgn(40000, 0, 50000, 10)},
    };
    for (const auto& [what, h] : cases) {
        OwnedRgn r(h);
        ASSERT_NE(r.get(), nullptr) << what;
        RECT box{1, 1, 1, 1};
        EXPECT_EQ(GetRgnBox(r, &box), NULLREGION) << what;
        EXPECT_EQ(box, (RECT{0, 0, 0, 0})) << what;
    }
}

TEST_F(ShapeTest, InvertedRectIsNormalised) {
    OwnedRgn r(CreateRectRgn(10, 20, 0, 5));
    RECT box{};
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 5, 10, 20}));
    OwnedRgn indirect(CreateRectRgnIndirect(RECT{0, 20, 10, 5}));
    EXPECT_TRUE(EqualRgn(r, indirect));
}

TEST_F(ShapeTest, PolygonRejectsTooFewPointsAndUnknownModes) {
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(CreatePolygonRgn(tri, 1, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(tri, 0, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(tri, -3, WINDING), nullptr);
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 0), nullptr);
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 3), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
}

TEST_F(ShapeTest, SelfIntersectingStarDependsOnFillMode) {
    const std::vector<POINT> star = {{10, 0}, {16, 20}, {0, 8}, {20, 8}, {4, 20}};
    OwnedRgn alternate(polygon(star, ALTERNATE));
    OwnedRgn winding(polygon(star, WINDING));
    for (const auto& [mode, r] : {std::pair{ALTERNATE, alternate.get()}, std::pair{WINDING, winding.get()}}) {
        const auto rule = [&, mode = mode](int64_t x, int64_t y) { return refPolygon(star, mode, x, y); };
        EXPECT_EQ(draw(r, -1, -1, 22, 22), drawRule(rule, -1, -1, 22, 22)) << "mode " << mode;
    }
    // The inner pentagon is wound twice: a hole for even-odd, filled for non-zero.
    EXPECT_FALSE(PtInRegion(alternate, 10, 11));
    EXPECT_TRUE(PtInRegion(winding, 10, 11));
    // The points of the star are the same in both.
    EXPECT_TRUE(PtInRegion(alternate, 10, 2));
    EXPECT_TRUE(PtInRegion(winding, 10, 2));
    OwnedRgn extra(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(extra, alternate, winding, RGN_DIFF), NULLREGION); // alternate within winding
}

// Random small shapes against the rules applied pixel by pixel. Set VEXTAL_GDI_SEED to
// rerun one seed.
TEST_F(ShapeTest, RandomShapesFollowThePixelRules) {
    const char* fixed = std::getenv("VEXTAL_GDI_SEED");
    const unsigned first = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : 1;
    const unsigned last = fixed ? first : 300;
    for (unsigned seed = first; seed <= last; ++seed) {
        std::mt19937 rng(seed);
        auto coord = [&] { return std::uniform_int_distribution<int>(-20, 40)(rng); };
        const int l = coord(), t = coord(), r = coord(), b = coord();
        const int w = std::uniform_int_distribution<int>(-30, 30)(rng);
        const int h = std::uniform_int_distribution<int>(-30, 30)(rng);
        std::vector<POINT> pts(static_cast<size_t>(std::uniform_int_distribution<int>(3, 9)(rng)));
        for (POINT& p : pts) p = {coord(), coord()};

        struct Shape {
            const char* name;
            HRGN handle;
            PixelRule rule;
        };
        const std::vector<Shape> shapes = {
            {"ellipse", CreateEllipticRgn(l, t, r, b),
             [&](int64_t x, int64_t y) { return refEllipse(l, t, r, b, x, y); }},
            {"round rect", CreateRoundRectRgn(l, t, r, b, w, h),
             [&](int64_t x, int64_t y) { return refRoundRect(l, t, r, b, w, h, x, y); }},
            {"alternate polygon", polygon(pts, ALTERNATE),
             [&](int64_t x, int64_t y) { return refPolygon(pts, ALTERNATE, x, y); }},
            {"winding polygon", polygon(pts, WINDING),
             [&](int64_t x, int64_t y) { return refPolygon(pts, WINDING, x, y); }},
        };
        for (const Shape& s : shapes) {
            OwnedRgn rgn(s.handle);
            ASSERT_TRUE(rgn.value().isCanonical()) << s.name << " seed " << seed;
            ASSERT_EQ(draw(rgn, -22, -22, 64, 64), drawRule(s.rule, -22, -22, 64, 64))
                << s.name << ", seed " << seed << " (rerun with VEXTAL_GDI_SEED=" << seed << ")";
        }
    }
}

std::vector<POINT> circle(size_t n, double radius, double cx, double cy) {
    std::vector<POINT> pts(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        pts[i] = {static_cast<int32_t>(std::lround(cx + radius * std::cos(a))),
                  static_cast<int32_t>(std::lround(cy + radius * std::sin(a)))};
    }
    return pts;
}

// Shapes far larger than the plane are clipped to it; samples along their edges and at
// the plane's borders follow the pixel rules.
TEST_F(ShapeTest, HugeShapesAreClippedToThePlane) {
    constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
    const std::vector<POINT> triangle = {{lo, lo}, {hi, 0}, {lo, hi}};
    const std::vector<POINT> bigCircle = circle(1'000'000, 30000, 0, 0);
    const std::vector<POINT> hugeCircle = circle(1'000'000, 1e9, 0, 0);
    struct Window {
        int x, y, size;
    };
    struct Case {
        const char* name;
        HRGN handle;
        PixelRule rule;
        std::vector<Window> windows;
    };
    const std::vector<Window> planeCorners = {
        {-32768, -32768, 32}, {32736, 32736, 32}, {-16, -16, 32}, {32736, -32768, 32}};
    const std::vector<Case> cases = {
        {"full-range ellipse", CreateEllipticRgn(lo, lo, hi, hi),
         [](int64_t x, int64_t y) { return refEllipse(lo, lo, hi, hi, x, y); }, planeCorners},
        {"ellipse crossing the plane's corner",
         CreateEllipticRgn(30000, 30000, hi, hi),
         [](int64_t x, int64_t y) { return refEllipse(30000, 30000, hi, hi, x, y); },
         {{29990, 29990, 32}, {32736, 29990, 32}, {29990, 32736, 32}}},
        {"needle ellipse",
         CreateEllipticRgn(-5, lo, 6, hi),
         [](int64_t x, int64_t y) { return refEllipse(-5, lo, 6, hi, x, y); },
         {{-16, -32768, 32}, {-16, 0, 32}}},
        {"round rect with huge corners",
         CreateRoundRectRgn(-40000, -40000, 40000, 40000, 80000, -80000),
         [](int64_t x, int64_t y) { return refRoundRect(-40000, -40000, 40000, 40000, 80000, -80000, x, y); },
         {{-32768, -23000, 32}, {-23000, 32736, 32}, {-32768, -32768, 32}}},
        {"full-range round rect", CreateRoundRectRgn(lo, lo, hi, hi, lo, lo),
         [](int64_t x, int64_t y) { return refRoundRect(lo, lo, hi, hi, lo, lo, x, y); }, planeCorners},
        {"round rect with corners in the plane", CreateRoundRectRgn(-32800, -32800, 32800, 32800, 200, 90),
         [](int64_t x, int64_t y) { return refRoundRect(-32800, -32800, 32800, 32800, 200, 90, x, y); },
         planeCorners},
        {"full-range triangle", polygon(triangle, ALTERNATE),
         [&](int64_t x, int64_t y) { return refPolygon(triangle, ALTERNATE, x, y); }, planeCorners},
        {"million-point circle",
         polygon(bigCircle, WINDING),
         [&](int64_t x, int64_t y) { return refPolygon(bigCircle, WINDING, x, y); },
         {{29996, -4, 8}, {21209, 21209, 8}, {-4, -30004, 8}}},
        {"million-point circle around the plane",
         polygon(hugeCircle, ALTERNATE),
         [&](int64_t x, int64_t y) { return refPolygon(hugeCircle, ALTERNATE, x, y); },
         {{-32768, -32768, 4}}},
    };
    for (const Case& c : cases) {
        OwnedRgn r(c.handle);
        ASSERT_NE(r.get(), nullptr) << c.name;
        const Region& region = r.value();
        EXPECT_TRUE(region.isCanonical()) << c.name;
        const Box e = region.extents();
        EXPECT_TRUE(e.x1 >= kPlaneMin && e.y1 >= kPlaneMin && e.x2 <= kPlaneMax && e.y2 <= kPlaneMax)
            << c.name;
        for (const Window& w : c.windows)
            EXPECT_EQ(draw(r, w.x, w.y, w.size, w.size), drawRule(c.rule, w.x, w.y, w.size, w.size))
                << c.name << " at " << w.x << "," << w.y;
    }
    // The full-range shapes cover exactly the plane.
    OwnedRgn plane(CreateRectRgn(lo, lo, hi, hi));
    EXPECT_EQ(GetRegionRects(plane), (std::vector<RECT>{{kPlaneMin, kPlaneMin, kPlaneMax, kPlaneMax}}));
    OwnedRgn ellipse(CreateEllipticRgn(lo, lo, hi, hi));
    EXPECT_TRUE(EqualRgn(plane, ellipse));
    OwnedRgn around(polygon(hugeCircle, WINDING));
    EXPECT_TRUE(EqualRgn(plane, around));
}

} // namespace
