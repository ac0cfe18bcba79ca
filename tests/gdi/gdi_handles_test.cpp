// The handle table: invalid handles never crash, every call reports them; the box,
// equality and hit-test calls; the live count.
#include "gdi_test_support.h"

namespace {

class HandleTest : public GdiTest {};

// Runs a null, a deleted and an invented handle through the same calls. The valid region takes
// part as operand and as destination, so the test also shows that a refused call changes nothing.
TEST_F(HandleTest, InvalidHandlesAreReportedNotFollowed) {
    HRGN deleted = CreateRectRgn(0, 0, 10, 10);
    ASSERT_EQ(DeleteObject(deleted), TRUE);
    // This value did not come from a create call. Following it as a pointer would read arbitrary
    // memory, so the calls have to look it up instead.
    HRGN madeUp = reinterpret_cast<HRGN>(uintptr_t{0x7fff1234});
    OwnedRgn valid(CreateRectRgn(0, 0, 10, 10));
    for (HRGN bad : {HRGN{nullptr}, deleted, madeUp}) {
        // Four distinct nonzero values make any write to the box visible, including the all-zero
        // box that an empty region reports.
        RECT box{1, 2, 3, 4};
        EXPECT_EQ(GetRgnBox(bad, &box), ERROR);
        EXPECT_EQ(box, (RECT{1, 2, 3, 4})) << "box untouched";
        EXPECT_EQ(OffsetRgn(bad, 1, 1), ERROR);
        EXPECT_EQ(PtInRegion(bad, 0, 0), FALSE);
        EXPECT_EQ(EqualRgn(bad, valid), FALSE);
        EXPECT_EQ(EqualRgn(valid, bad), FALSE);
        // Even the same handle on both sides is not equal when it is invalid, so validity has to
        // be settled before identity.
        EXPECT_EQ(EqualRgn(bad, bad), FALSE);
        EXPECT_EQ(DeleteObject(bad), FALSE);
        EXPECT_TRUE(GetRegionRects(bad).empty());
        EXPECT_EQ(RegionOf(bad), nullptr);
        // As destination or as either source.
        EXPECT_EQ(CombineRgn(bad, valid, valid, RGN_OR), ERROR);
        EXPECT_EQ(CombineRgn(valid, bad, valid, RGN_OR), ERROR);
        EXPECT_EQ(CombineRgn(valid, valid, bad, RGN_AND), ERROR);
        EXPECT_EQ(CombineRgn(valid, bad, valid, RGN_COPY), ERROR);
        // Covers the three calls above that had the valid region as destination and a bad source.
        EXPECT_EQ(GetRegionRects(valid), (std::vector<RECT>{{0, 0, 10, 10}})) << "dest untouched";
    }
}

TEST_F(HandleTest, CopyIgnoresTheSecondSource) {
    // The copy idiom: CreateRectRgn(0, 0, 1, 1), then CombineRgn(copy, src, src, RGN_COPY).
    OwnedRgn src(CreateEllipticRgn(0, 0, 30, 20));
    OwnedRgn copy(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(copy, src, src, RGN_COPY), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(copy, src));
    OwnedRgn other(CreateRectRgn(0, 0, 1, 1));
    // A null second source is accepted for RGN_COPY, whereas the other modes fail on a dead one.
    EXPECT_EQ(CombineRgn(other, src, nullptr, RGN_COPY), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(other, src));
    // The copy is independent of its source.
    EXPECT_EQ(OffsetRgn(src, 5, 5), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(copy, src));
}

TEST_F(HandleTest, BoxOfRegions) {
    OwnedRgn ellipse(CreateEllipticRgn(10, 20, 50, 40));
    RECT box{};
    EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{10, 20, 50, 40}));
    OwnedRgn empty(CreateRectRgn(3, 3, 3, 9));
    // The box starts out nonzero to prove that an empty region overwrites it with zeros, unlike an
    // invalid handle, which leaves it alone.
    box = RECT{5, 5, 5, 5};
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
    // The region is live here; the missing box pointer alone makes the call fail.
    EXPECT_EQ(GetRgnBox(ellipse, nullptr), ERROR);
}

TEST_F(HandleTest, EqualityIsByPixels) {
    // The same pixels built two ways are equal; one pixel more is not.
    OwnedRgn whole(CreateRectRgn(0, 0, 10, 10));
    OwnedRgn halves(CreateRectRgn(0, 0, 10, 4));
    OwnedRgn lower(CreateRectRgn(0, 4, 10, 10));
    // Rows 0 to 3 and rows 4 to 9 have the same width and touch, so the union covers exactly the
    // ten rows of the whole square.
    CombineRgn(halves, halves, lower, RGN_OR);
    EXPECT_EQ(EqualRgn(whole, halves), TRUE);
    OwnedRgn bigger(CreateRectRgn(0, 0, 10, 11));
    EXPECT_EQ(EqualRgn(whole, bigger), FALSE);
    // The two empty regions come from different constructors and places, and a region without
    // pixels keeps no trace of either.
    OwnedRgn empty1(CreateRectRgn(0, 0, 0, 0)), empty2(CreateEllipticRgn(5, 5, 5, 50));
    EXPECT_EQ(EqualRgn(empty1, empty2), TRUE);
}

TEST_F(HandleTest, PointsOnTheHalfOpenEdges) {
    OwnedRgn r(CreateRectRgn(0, 0, 10, 10));
    OwnedRgn hole(CreateRectRgn(4, 4, 6, 6));
    CombineRgn(r, r, hole, RGN_DIFF);
    struct Case {
        int x, y;
        BOOL in;
    };
    // The hole removes columns and rows 4 and 5. So 3 and 6 are still inside next to it, while 10
    // is outside because the square ends before its right and bottom edges.
    const Case cases[] = {{0, 0, TRUE},
                          {9, 9, TRUE},
                          {10, 5, FALSE},
                          {5, 10, FALSE},
                          {-1, 5, FALSE},
                          {3, 4, TRUE},
                          {4, 4, FALSE},
                          {5, 5, FALSE},
                          {6, 5, TRUE},
                          {5, 6, TRUE},
                          {INT32_MIN, INT32_MIN, FALSE},
                          {INT32_MAX, INT32_MAX, FALSE}};
    for (const Case& c : cases) EXPECT_EQ(PtInRegion(r, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST_F(HandleTest, LiveCountFollowsCreateAndDelete) {
    const int start = LiveRegionCount();
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    HRGN b = CreateEllipticRgn(0, 0, 5, 5);
    const POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
    HRGN c = CreatePolygonRgn(tri, 3, WINDING);
    EXPECT_EQ(LiveRegionCount(), start + 3);
    // The combine replaces the contents of a, which is why the count stays at three.
    EXPECT_EQ(CombineRgn(a, b, c, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(LiveRegionCount(), start + 3) << "combining creates no handle";
    EXPECT_EQ(DeleteObject(b), TRUE);
    EXPECT_EQ(DeleteObject(b), FALSE) << "a second delete is refused";
    EXPECT_EQ(LiveRegionCount(), start + 2);
    // Handles are never reused: a new region does not revive the deleted one.
    HRGN d = CreateRectRgn(0, 0, 2, 2);
    EXPECT_NE(d, b);
    EXPECT_EQ(PtInRegion(b, 0, 0), FALSE);
    // The handle b is left out because it was deleted above and a second delete returns FALSE.
    for (HRGN h : {a, c, d}) EXPECT_EQ(DeleteObject(h), TRUE);
    EXPECT_EQ(LiveRegionCount(), start);
}

} // namespace
