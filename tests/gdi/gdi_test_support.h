#pragma once
// Shared helpers of the region tests: a fixture that proves no handle leaks, the owning
// handle's test shorthands, ASCII drawings, and reference pixel tests that apply the rules of gdi.h to one
// pixel at a time (independent of the row-by-row constructors they check).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/owned_region.h"
#include "gdi/region.h"

// Every test starts and ends with the same number of live handles.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = LiveRegionCount(); }
    void TearDown() override { EXPECT_EQ(LiveRegionCount(), liveAtStart_) << "region handles leaked"; }

private:
    int liveAtStart_ = 0;
};

// The owning handle (gdi/owned_region.h) with the shorthands of these tests: it passes
// for its handle, and value() reads the region behind it.
class OwnedRgn : public OwnedRegion {
public:
    using OwnedRegion::OwnedRegion;
    HRGN get() const { return Get(); }
    operator HRGN() const { return Get(); }
    const Region& value() const; // fails the test for an invalid handle
};

// The window x0 <= x < x0 + w, y0 <= y < y0 + h drawn one line per row, '#' for a pixel
// of the region and '.' for one outside, rows joined by '\n'. Painted from rects().
std::string draw(const Region& r, int x0, int y0, int w, int h);
std::string draw(HRGN r, int x0, int y0, int w, int h);
// Joins rows with '\n', for golden drawings written one row per line.
std::string art(const std::vector<std::string>& rows);

// Reference pixel tests, straight from the rules in gdi.h (64-bit box coordinates so
// that corner boxes beyond the int32 range can be expressed).
bool refEllipse(int64_t l, int64_t t, int64_t r, int64_t b, int64_t x, int64_t y);
bool refRoundRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t w, int64_t h, int64_t x, int64_t y);
bool refPolygon(const std::vector<POINT>& points, int fillMode, int64_t x, int64_t y);
bool inPlane(int64_t x, int64_t y);
