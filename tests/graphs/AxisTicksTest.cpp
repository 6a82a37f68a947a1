#include "graphs/AxisTicks.h"

#include <gtest/gtest.h>

namespace {

kvor::AxisScale Axis(int intervals, int minorTicks) {
    kvor::AxisScale axis;
    axis.Intervals = intervals;
    axis.MinorTicks = minorTicks;
    axis.StepMantissa = 1;
    return axis;
}

TEST(TickOffsets, OriginTickOnlyWithAGapAndMinorTicksInTheGap) {
    kvor::AxisGeometry noGap;
    noGap.ScaleLength = 400;
    noGap.Length = 400;
    const kvor::AxisTicks plain = kvor::TickOffsets(noGap, Axis(4, 5), true);
    EXPECT_EQ(plain.Major, (std::vector<int>{100, 200, 300, 400}));
    EXPECT_EQ(plain.MajorIndex, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(plain.Minor.size(), 16u);
    EXPECT_EQ(plain.Minor.front(), 20);
    EXPECT_EQ(plain.Minor.back(), 380);

    kvor::AxisGeometry gap;
    gap.Gap = 30;
    gap.ScaleLength = 400;
    gap.Length = 430;
    const kvor::AxisTicks spaced = kvor::TickOffsets(gap, Axis(4, 5), true);
    EXPECT_EQ(spaced.Major, (std::vector<int>{30, 130, 230, 330, 430}));
    EXPECT_EQ(spaced.MajorIndex.front(), 0);
    // The interval before the first tick shows in the gap: 30 - 20 = 10 only.
    EXPECT_EQ(spaced.Minor.front(), 10);
    EXPECT_EQ(spaced.Minor.size(), 17u);

    EXPECT_TRUE(kvor::TickOffsets(gap, Axis(4, 5), false).Minor.empty());
    EXPECT_TRUE(kvor::TickOffsets(gap, Axis(0, 5), true).Major.empty());
}

} // namespace

namespace {

// Labels are thinned to every k-th only where neighbours would come closer than the gap.
TEST(DrawnTickLabels, EveryKthLabelWhereNeighboursWouldTouch) {
    struct Row {
        const char* Name;
        std::vector<int> Offsets;
        std::vector<int> Extents;
        int Gap;
        std::vector<bool> Drawn;
    };
    const Row rows[] = {
        {"far apart", {100, 200, 300, 400}, {50, 50, 50, 50}, 10, {true, true, true, true}},
        // 100 apart, 95 wide: 5 pixels between, less than the gap of 10.
        {"touching", {100, 200, 300, 400}, {95, 95, 95, 95}, 10, {true, false, true, false}},
        {"exactly the gap", {100, 200, 300}, {90, 90, 90}, 10, {true, true, true}},
        // Only the wide last label collides; every second one is drawn all the same.
        {"one wide neighbour",
         {100, 200, 300, 400},
         {60, 60, 60, 150},
         10,
         {true, false, true, false}},
        {"every third",
         {0, 50, 100, 150, 200, 250, 300},
         {120, 120, 120, 120, 120, 120, 120},
         10,
         {true, false, false, true, false, false, true}},
        {"odd lengths", {0, 50}, {49, 50}, 0, {true, true}},
        {"odd lengths a pixel short", {0, 50}, {51, 50}, 0, {true, false}},
        {"downwards", {400, 300, 200}, {95, 95, 95}, 10, {true, false, true}},
        {"none fit", {0, 10, 20}, {100, 100, 100}, 0, {true, false, false}},
        {"one label", {40}, {500}, 10, {true}},
        {"no labels", {}, {}, 10, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(kvor::DrawnTickLabels(row.Offsets, row.Extents, row.Gap), row.Drawn) << row.Name;
    }
}

} // namespace
