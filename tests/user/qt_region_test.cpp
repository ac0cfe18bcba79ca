// The one adapter between half-open rectangles/regions and Qt's.
#include <gtest/gtest.h>

#include "user/qt_region.h"

namespace {

// A new region handle (owned by the caller) with the pixels of region: the way back, to
// show that the adapter keeps every pixel.
HRGN FromQRegion(const QRegion& region) {
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const QRect& r : region) {
        HRGN part = CreateRectRgnIndirect(FromQRect(r));
        CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
    return result;
}

TEST(QtRegionAdapter, HalfOpenRectangleBecomesQRectOfTheSamePixels) {
    const QRect r = ToQRect(RECT{2, 3, 5, 7});
    EXPECT_EQ(r, QRect(2, 3, 3, 4));
    EXPECT_TRUE(r.contains(4, 6));
    EXPECT_FALSE(r.contains(5, 6)) << "right edge is exclusive";
    EXPECT_FALSE(r.contains(4, 7)) << "bottom edge is exclusive";
    EXPECT_EQ(FromQRect(r), (RECT{2, 3, 5, 7}));
    EXPECT_TRUE(ToQRect(RECT{4, 4, 4, 9}).isEmpty());
}

TEST(QtRegionAdapter, RegionRoundTripKeepsEveryPixel) {
    const int before = LiveRegionCount();
    HRGN rgn = CreateRoundRectRgn(0, 0, 20, 12, 5, 5);
    const QRegion q = ToQRegion(rgn);
    for (int y = -1; y <= 12; ++y)
        for (int x = -1; x <= 20; ++x)
            EXPECT_EQ(q.contains(QPoint(x, y)), PtInRegion(rgn, x, y) != 0) << x << "," << y;
    HRGN back = FromQRegion(q);
    EXPECT_TRUE(EqualRgn(rgn, back));
    DeleteObject(rgn);
    DeleteObject(back);
    EXPECT_EQ(LiveRegionCount(), before);
}

TEST(QtRegionAdapter, EmptyAndInvalidGiveEmptyRegions) {
    EXPECT_TRUE(ToQRegion(nullptr).isEmpty());
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(ToQRegion(empty).isEmpty());
    DeleteObject(empty);
}

} // namespace
