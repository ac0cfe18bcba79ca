// The self-checks of checked builds (Debug, RelWithDebInfo, fuzz): a region made against
// the rules aborts where it is made, naming the rule it breaks. Release builds compile
// the checks out, and these tests skip.
#include <gtest/gtest.h>

#include "gdi/region.h"
#include "gdi/region_builder.h"
#include "gdi/region_sweep.h"

namespace {

#if VEXTAL_CHECK_INVARIANTS
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif

// A builder fed bands against its contract: the region it hands out is not canonical.
Region buildBands(std::initializer_list<Box> bands) {
    RegionBuilder out;
    for (const Box& b : bands) {
        out.beginBand(b.y1, b.y2);
        out.addSpan(b.x1, b.x2);
        out.endBand();
    }
    return out.take();
}

TEST(InvariantCheckTest, TakeRejectsARegionBuiltAgainstTheRules) {
    if (!kChecked) GTEST_SKIP() << "invariant checks are compiled out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(buildBands({{0, 10, 5, 20}, {0, 0, 5, 15}}),
                 "region_builder.cpp:[0-9]+: invariant broken: bands overlap or are not sorted by y");
    EXPECT_DEATH(buildBands({{0, 7, 5, 7}}), "invariant broken: a box is empty \\(y1 >= y2\\)");
}

TEST(InvariantCheckTest, SweepRejectsAnEmptyOperand) {
    if (!kChecked) GTEST_SKIP() << "invariant checks are compiled out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Region box(Box{0, 0, 4, 4});
    EXPECT_DEATH((void)sweepCombine(Region(), box, RegionOp::Union),
                 "region_sweep.cpp:[0-9]+: invariant broken: sweepCombine got an empty operand");
    EXPECT_DEATH((void)sweepCombine(box, Region(), RegionOp::Subtract),
                 "invariant broken: sweepCombine got an empty operand");
}

// What the builder makes when used as documented passes the same check.
TEST(InvariantCheckTest, RegionsBuiltByTheRulesPass) {
    const Region r = buildBands({{0, 0, 5, 10}, {0, 10, 5, 20}, {2, 20, 3, 21}});
    EXPECT_EQ(r.brokenInvariant(), nullptr);
    EXPECT_EQ(r.rects(), (std::vector<Box>{{0, 0, 5, 20}, {2, 20, 3, 21}})) << "equal bands coalesced";
}

} // namespace
