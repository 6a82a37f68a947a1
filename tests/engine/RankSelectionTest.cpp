#include "engine/RankSelection.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Values with many repeats (a small grid) or all distinct, in random order.
std::vector<double> MakeValues(int size, bool tied, unsigned seed) {
    std::mt19937_64 g(seed);
    std::uniform_int_distribution<int> grid(0, 6);
    std::normal_distribution<double> normal;
    std::vector<double> v(static_cast<std::size_t>(size));
    for (double& x : v) {
        x = tied ? grid(g) * 0.5 : normal(g);
    }
    return v;
}

} // namespace

TEST(SelectAscending, EqualsTheSortedValuesAtEveryRankAsked) {
    struct Case {
        int Size;
        std::vector<long long> Ranks; // ascending, 1-based
    };
    std::vector<long long> every(40);
    std::iota(every.begin(), every.end(), 1);
    const Case cases[] = {
        {1, {1}},
        {17, {1, 17}},
        {300, {150, 150, 151}},            // a median rank asked twice, and its neighbour
        {1000, {1, 2, 3, 998, 999, 1000}}, // both ends
        {5000, {1800, 2500, 2501, 3200}},  // Passing-Bablok's shape
        {40, every},                       // more ranks than one round takes
        {2000,
         {10, 400, 401, 402, 990, 1500, 1501, 1502, 1503, 1700, 1800, 1801, 1900, 1950, 1990, 1995,
          1996, 1997, 2000}},
    };
    unsigned seed = 3;
    for (const Case& c : cases) {
        for (const bool tied : {false, true}) {
            for (const long long offset : {0LL, 1000LL}) {
                SCOPED_TRACE("size " + std::to_string(c.Size) + (tied ? " tied" : "") + " offset " +
                             std::to_string(offset));
                std::vector<double> values = MakeValues(c.Size, tied, seed++);
                std::vector<double> sorted = values;
                std::sort(sorted.begin(), sorted.end());
                std::vector<long long> ranks = c.Ranks;
                for (long long& r : ranks) {
                    r += offset;
                }
                std::vector<double> out(ranks.size());
                kvor::SelectAscending(values.data(), c.Size, offset, ranks.data(),
                                      static_cast<int>(ranks.size()), out.data());
                for (std::size_t k = 0; k < ranks.size(); ++k) {
                    ASSERT_EQ(out[k], sorted[static_cast<std::size_t>(c.Ranks[k] - 1)])
                        << "rank " << c.Ranks[k];
                }
                std::sort(values.begin(), values.end());
                EXPECT_EQ(values, sorted) << "the values were lost or changed";
            }
        }
    }
}
