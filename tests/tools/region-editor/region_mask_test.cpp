/*
 * Compares a mask pixel by pixel with PtInRegion, then checks that a mask saved as PNG and read
 * back gives the region clipped to the window. Both tests use the same sample region, which
 * overhangs the window, so the clipping is exercised too.
 */
#include "region_mask.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "gdi/owned_region.h"
#include "model_test_support.h"
#include "named_regions.h"
#include "vcl/exception.h"

namespace {

using RegionMaskTest = ModelTest;

// An ellipse XOR a rectangle that reaches past the window's right and bottom edges.
HRGN SampleRegion() {
    // The caller owns the returned handle. The XOR leaves a hole where box and ellipse overlap.
    HRGN region = CreateEllipticRgn(2, 3, 30, 20);
    const OwnedRegion box(CreateRectRgn(20, 10, 50, 40));
    CombineRgn(region, region, box.Get(), RGN_XOR);
    return region;
}

TEST_F(RegionMaskTest, TheMaskIsBlackExactlyOnTheRegionsPixelsInsideTheWindow) {
    const OwnedRegion region(SampleRegion());
    const QImage mask = regionMask(region.Get(), 40, 30);
    ASSERT_EQ(mask.format(), QImage::Format_Mono);
    ASSERT_EQ(mask.size(), QSize(40, 30));
    int black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = PtInRegion(region.Get(), x, y) != FALSE;
            EXPECT_EQ(mask.pixel(x, y) == qRgb(0, 0, 0), inside) << x << "," << y;
            black += inside;
        }
    // Keeps the loop from passing on a region and a mask that are both empty.
    EXPECT_GT(black, 100);
    EXPECT_EQ(regionMask(nullptr, 3, 2).pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(RegionMaskTest, AnExportedMaskReadsBackAsTheSameRegion) {
    const OwnedRegion region(SampleRegion());
    const std::filesystem::path file = Folder() / "mask.png";
    exportRegionMask(region.Get(), 40, 30, file);
    QImage read(QString::fromStdString(file.string()));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.depth(), 1); // a 1-bit PNG
    // Read back as a picture of a named region, it is the region clipped to the window.
    const OwnedRegion back(pictureRegion(file));
    const OwnedRegion window(CreateRectRgn(0, 0, 40, 30));
    // CombineRgn needs an existing region as its destination; the intersection replaces this 1 x 1
    // box.
    const OwnedRegion clipped(CreateRectRgn(0, 0, 1, 1));
    CombineRgn(clipped.Get(), region.Get(), window.Get(), RGN_AND);
    EXPECT_TRUE(EqualRgn(back.Get(), clipped.Get()));
    EXPECT_THROW(exportRegionMask(region.Get(), 40, 30, Folder() / "missing" / "mask.png"), EInOutError);
}

} // namespace
