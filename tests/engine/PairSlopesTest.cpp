#include "engine/PairSlopes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const double Inf = std::numeric_limits<double>::infinity();

// The reference: every slope formed and sorted, O(n^2).
struct BruteSlopes {
    std::vector<double> Sorted;
    long long BelowMinusOne = 0;
};

BruteSlopes FormEverySlope(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < x.size(); ++i) {
        points.emplace_back(x[i], y[i]);
    }
    std::sort(points.begin(), points.end());
    BruteSlopes b;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const double dx = points[j].first - points[i].first;
            const double dy = points[j].second - points[i].second;
            double slope = 0;
            if (dx == 0) {
                if (dy == 0) {
                    continue;
                }
                slope = dy > 0 ? Inf : -Inf;
            } else if (dy == -dx) {
                continue;
            } else {
                slope = dy / dx;
            }
            b.BelowMinusOne += slope < -1 ? 1 : 0;
            b.Sorted.push_back(slope);
        }
    }
    std::sort(b.Sorted.begin(), b.Sorted.end());
    return b;
}

enum class Kind { Random, Tied, Duplicated, Vertical, NearMinusOne, WideRange };

std::string Name(Kind kind) {
    switch (kind) {
    case Kind::Random:
        return "random";
    case Kind::Tied:
        return "tied";
    case Kind::Duplicated:
        return "duplicated";
    case Kind::Vertical:
        return "vertical";
    case Kind::NearMinusOne:
        return "near -1";
    case Kind::WideRange:
        return "wide range";
    }
    return {};
}

void MakeData(Kind kind, int n, unsigned seed, std::vector<double>& x, std::vector<double>& y) {
    std::mt19937_64 g(seed);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform(0, 1);
    std::uniform_int_distribution<int> grid(0, 9);
    x.assign(n, 0);
    y.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case Kind::Random:
            x[i] = 10 + 90 * uniform(g);
            y[i] = 1.02 * x[i] * (1 + 0.05 * normal(g));
            x[i] *= 1 + 0.05 * normal(g);
            break;
        case Kind::Tied:
            // A small grid: many equal slopes, equal x, identical points and slopes of -1.
            x[i] = grid(g);
            y[i] = grid(g);
            break;
        case Kind::Duplicated:
            if (i > 0 && i % 3 == 0) {
                x[i] = x[i - 1];
                y[i] = y[i - 1];
            } else {
                x[i] = std::round(10 * (50 + 10 * normal(g))) / 10;
                y[i] = std::round(10 * (x[i] + normal(g))) / 10;
            }
            break;
        case Kind::Vertical:
            x[i] = std::floor(i / 4.0) * 1.5;
            y[i] = x[i] + 3 * normal(g);
            break;
        case Kind::NearMinusOne:
            // Decimal steps along y = 5 - x: the formed differences decide which are exactly -1.
            x[i] = 0.1 * (1 + i % 97) + (i % 5 == 0 ? 1e-13 * normal(g) : 0);
            y[i] = 5 - x[i] + (i % 7 == 0 ? 0.3 * normal(g) : 0);
            break;
        case Kind::WideRange:
            x[i] = std::pow(10.0, -3 + 6 * uniform(g));
            y[i] = std::pow(10.0, -3 + 6 * uniform(g)) * (i % 2 == 0 ? 1 : -1);
            break;
        }
    }
}

// Ranks to ask: every rank of a small set, else a spread with both ends and Passing-Bablok's.
std::vector<long long> RanksFor(long long count, long long k, int n) {
    std::vector<long long> ranks;
    if (count <= 400) {
        ranks.resize(count);
        std::iota(ranks.begin(), ranks.end(), 1);
        return ranks;
    }
    for (long long r = 1; r <= count; r += count / 40) {
        ranks.push_back(r);
    }
    ranks.push_back(count);
    const double c = 1.959963984540054 * std::sqrt(n * (n - 1.0) * (2 * n + 5) / 18);
    const auto m1 = static_cast<long long>(std::nearbyint((count - c) / 2));
    for (const long long r : {count / 2 + k, count / 2 + 1 + k, m1 + k, count - m1 + 1 + k}) {
        if (r >= 1 && r <= count) {
            ranks.push_back(r);
        }
    }
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

// Options that take even the smallest set through the brackets, several levels deep.
kvor::PairSlopes::Options ForcedSelection() {
    kvor::PairSlopes::Options options;
    options.DirectPairs = 0;
    options.BracketPerPoint = 1;
    options.BracketBase = 16;
    options.SamplePerPoint = 1;
    options.SampleBase = 8;
    return options;
}

} // namespace

TEST(PairSlopes, SelectionEqualsEverySlopeFormedAndSorted) {
    const Kind kinds[] = {Kind::Random,   Kind::Tied,         Kind::Duplicated,
                          Kind::Vertical, Kind::NearMinusOne, Kind::WideRange};
    const int sizes[] = {3, 4, 5, 6, 7, 9, 13, 20, 33, 64, 120, 257, 600, 1200, 2000};
    unsigned seed = 1;
    for (const Kind kind : kinds) {
        for (const int n : sizes) {
            std::vector<double> x;
            std::vector<double> y;
            MakeData(kind, n, seed++, x, y);
            const BruteSlopes brute = FormEverySlope(x, y);
            const auto count = static_cast<long long>(brute.Sorted.size());
            for (const bool forced : {false, true}) {
                SCOPED_TRACE(Name(kind) + " n=" + std::to_string(n) +
                             (forced ? " forced" : " default"));
                kvor::PairSlopes slopes(forced ? ForcedSelection() : kvor::PairSlopes::Options{});
                slopes.Load(x.data(), y.data(), n);
                ASSERT_EQ(slopes.Count(), count);
                ASSERT_EQ(slopes.BelowMinusOne(), brute.BelowMinusOne);
                if (count == 0) {
                    continue;
                }
                const std::vector<long long> ranks = RanksFor(count, brute.BelowMinusOne, n);
                std::vector<double> values(ranks.size());
                slopes.Select(ranks.data(), static_cast<int>(ranks.size()), values.data());
                for (std::size_t k = 0; k < ranks.size(); ++k) {
                    ASSERT_EQ(values[k], brute.Sorted[ranks[k] - 1]) << "rank " << ranks[k];
                }
            }
        }
    }
}

TEST(PairSlopes, TheOrderOfThePointsChangesNothing) {
    std::vector<double> x;
    std::vector<double> y;
    MakeData(Kind::Duplicated, 700, 99, x, y);
    const long long ranks[] = {1, 1000, 120000, 244000};
    double first[4];
    kvor::PairSlopes slopes;
    slopes.Load(x.data(), y.data(), 700);
    const long long count = slopes.Count();
    slopes.Select(ranks, 4, first);
    std::vector<int> order(700);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    std::vector<double> px;
    std::vector<double> py;
    for (const int i : order) {
        px.push_back(x[i]);
        py.push_back(y[i]);
    }
    double second[4];
    slopes.Load(px.data(), py.data(), 700);
    EXPECT_EQ(slopes.Count(), count);
    slopes.Select(ranks, 4, second);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(first[k], second[k]) << ranks[k];
    }
}

TEST(PairSlopes, FollowTheRulesForIdenticalVerticalAndMinusOnePairs) {
    struct Case {
        std::vector<double> X;
        std::vector<double> Y;
        long long BelowMinusOne;
        std::vector<double> Sorted;
    };
    const Case cases[] = {
        // Identical points give no slope; equal x gives +inf, whatever order the pairs come in.
        {{1, 2, 1, 1}, {5, 6, 5, 3}, 0, {1, 1, 3, Inf, Inf}},
        // A slope of exactly -1 is left out; -2 and -3 count below -1.
        {{0, 1, 2}, {0, -1, -4}, 2, {-3, -2}},
        {{3, 0, 1}, {1, 0, -1}, 0, {1.0 / 3, 1}},
        // Equal x with the lower y second in the input: still +inf.
        {{4, 4, 5}, {9, 1, 2}, 1, {-7, 1, Inf}},
    };
    for (const Case& c : cases) {
        for (const bool forced : {false, true}) {
            kvor::PairSlopes slopes(forced ? ForcedSelection() : kvor::PairSlopes::Options{});
            slopes.Load(c.X.data(), c.Y.data(), static_cast<int>(c.X.size()));
            ASSERT_EQ(slopes.Count(), static_cast<long long>(c.Sorted.size()));
            EXPECT_EQ(slopes.BelowMinusOne(), c.BelowMinusOne);
            std::vector<long long> ranks(c.Sorted.size());
            std::iota(ranks.begin(), ranks.end(), 1);
            std::vector<double> values(ranks.size());
            slopes.Select(ranks.data(), static_cast<int>(ranks.size()), values.data());
            EXPECT_EQ(values, c.Sorted);
        }
    }
}
