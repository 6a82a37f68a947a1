#include "engine/PassingBablok.h"
#include "engine/PairSlopes.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

const double Z95 = 1.959963984540054;
const double Z99 = 2.5758293035489004;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Passing and Bablok's procedure as written, every slope formed.
struct Reference {
    bool Suitable = true;
    double Slope = 0;
    double Intercept = 0;
    bool HasLimits = false;
    double SlopeLower = 0;
    double SlopeUpper = 0;
    double InterceptLower = 0;
    double InterceptUpper = 0;
};

Reference PassingBablokByHand(const std::vector<double>& x, const std::vector<double>& y,
                              double z) {
    const auto n = static_cast<long long>(x.size());
    std::vector<std::pair<double, double>> p;
    for (long long i = 0; i < n; ++i) {
        p.emplace_back(x[i], y[i]);
    }
    std::sort(p.begin(), p.end());
    std::vector<double> s;
    for (long long i = 0; i < n; ++i) {
        for (long long j = i + 1; j < n; ++j) {
            const double dx = p[j].first - p[i].first;
            const double dy = p[j].second - p[i].second;
            if (dx == 0 && dy == 0) {
                continue;
            }
            if (dx == 0) {
                s.push_back(std::numeric_limits<double>::infinity());
            } else if (dy != -dx) {
                s.push_back(dy / dx);
            }
        }
    }
    std::sort(s.begin(), s.end());
    const auto big = static_cast<long long>(s.size());
    const auto k =
        static_cast<long long>(std::count_if(s.begin(), s.end(), [](double v) { return v < -1; }));
    const auto at = [&](long long rank) { return s[rank - 1]; };
    Reference r;
    const long long lo = big % 2 == 1 ? (big + 1) / 2 + k : big / 2 + k;
    const long long hi = big % 2 == 1 ? lo : lo + 1;
    if (big == 0 || lo < 1 || hi > big) {
        r.Suitable = false;
        return r;
    }
    r.Slope = big % 2 == 1 ? at(lo) : (at(lo) + at(hi)) / 2;
    const auto residuals = [&](double b) {
        std::vector<double> v;
        for (long long i = 0; i < n; ++i) {
            v.push_back(y[i] - b * x[i]);
        }
        return v;
    };
    r.Intercept = Median(residuals(r.Slope));
    const double c = z * std::sqrt(n * (n - 1.0) * (2.0 * n + 5) / 18);
    const auto m1 = static_cast<long long>(std::nearbyint((big - c) / 2));
    const long long m2 = big - m1 + 1;
    if (m1 + k >= 1 && m1 + k <= big && m2 + k >= 1 && m2 + k <= big && std::isfinite(at(m2 + k))) {
        r.HasLimits = true;
        r.SlopeLower = at(m1 + k);
        r.SlopeUpper = at(m2 + k);
        const double a1 = Median(residuals(r.SlopeUpper));
        const double a2 = Median(residuals(r.SlopeLower));
        r.InterceptLower = std::min(a1, a2);
        r.InterceptUpper = std::max(a1, a2);
    }
    return r;
}

kvor::PassingBablokFit Fit(const std::vector<double>& x, const std::vector<double>& y,
                           double z = Z95) {
    kvor::PairSlopes slopes;
    std::vector<double> work(x.size());
    return kvor::FitPassingBablok(x.data(), y.data(), static_cast<int>(x.size()), z, slopes,
                                  work.data());
}

} // namespace

// Sen's (1968) data, monotone, so that Passing-Bablok equals Theil and Sen's estimator: slope 4,
// intercept 6, and at 93 % the slope limits 26/7 and 35/8 (the values the R package deming checks
// its pbreg against). Its second set, x = 1..6 with noise: intercept 1/8, slope 1.05.
TEST(FitPassingBablok, ReproducesThePublishedExamples) {
    const boost::math::normal normal;
    const double z93 = quantile(complement(normal, 0.035));
    const kvor::PassingBablokFit sen =
        Fit({1, 2, 3, 4, 10, 12, 18}, {9, 15, 19, 20, 45, 55, 78}, z93);
    ASSERT_EQ(sen.Failure, kvor::AnalysisFailure::None);
    EXPECT_DOUBLE_EQ(sen.Slope, 4);
    EXPECT_DOUBLE_EQ(sen.Intercept, 6);
    ASSERT_TRUE(sen.SlopeLimits.has_value());
    EXPECT_DOUBLE_EQ(sen.SlopeLimits->Lower, 26.0 / 7);
    EXPECT_DOUBLE_EQ(sen.SlopeLimits->Upper, 35.0 / 8);

    const kvor::PassingBablokFit noisy = Fit({1, 2, 3, 4, 5, 6}, {2, 1.2, 4.1, 3.5, 6.3, 3});
    ASSERT_EQ(noisy.Failure, kvor::AnalysisFailure::None);
    EXPECT_DOUBLE_EQ(noisy.Slope, 1.05);
    EXPECT_NEAR(noisy.Intercept, 1.0 / 8, 1e-14);
}

// NCSS's data set PassBablok1. The R packages MethComp and deming give slope 1.00 and intercept
// -0.15 (two decimals, as SimplyAgree's tests quote them); NCSS reports 0.9986 and -0.0092, which
// the procedure as written does not give: the median falls among many slopes of exactly 1.
TEST(FitPassingBablok, AgreesWithTheRPackagesOnNcssData) {
    const std::vector<double> method1 = {
        69.3, 27.1, 61.3, 50.8, 34.4, 92.3, 57.5, 45.5, 33.3, 60.9, 56.3, 49.9, 89.7, 28.9, 96.3,
        76.6, 83.2, 79.4, 51.7, 32.5, 14.2, 99.1, 76.8, 95.4, 84.1, 48.8, 80.4, 84.5, 61.4, 26.9};
    const std::vector<double> method2 = {
        69.1, 26.7, 61.4, 51.2, 34.7, 88.5, 57.9, 45.1, 33.4, 60.8, 66.5, 48.2, 88.3, 29.3, 96.4,
        77.1, 82.7, 78.9, 51.6, 28.8, 12.7, 98.6, 77.3, 94.9, 83.3, 47.0, 80.9, 84.7, 61.3, 26.7};
    const kvor::PassingBablokFit fit = Fit(method1, method2);
    ASSERT_EQ(fit.Failure, kvor::AnalysisFailure::None);
    EXPECT_EQ(fit.Slope, 1);
    EXPECT_NEAR(fit.Intercept, -0.15, 1e-12);
    ASSERT_TRUE(fit.SlopeLimits.has_value());
    EXPECT_LT(fit.SlopeLimits->Lower, 1);
    EXPECT_GT(fit.SlopeLimits->Upper, 1);
}

TEST(FitPassingBablok, EqualsTheProcedureWrittenOutWithEverySlope) {
    std::mt19937_64 g(11);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> grid(1, 12);
    int checked = 0;
    for (const int n : {3, 4, 5, 8, 15, 40, 150, 300}) {
        for (int variant = 0; variant < 3; ++variant) {
            std::vector<double> x(n);
            std::vector<double> y(n);
            for (int i = 0; i < n; ++i) {
                if (variant == 0) {
                    x[i] = 5 + 50 * std::abs(normal(g));
                    y[i] = 0.5 + 1.03 * x[i] + normal(g);
                } else {
                    // Ties, equal x and slopes of exactly -1 on a coarse grid.
                    x[i] = grid(g);
                    y[i] = variant == 1 ? grid(g) : x[i] + grid(g) % 3 - 1;
                }
            }
            for (const double z : {Z95, Z99}) {
                SCOPED_TRACE("n=" + std::to_string(n) + " variant " + std::to_string(variant));
                const Reference r = PassingBablokByHand(x, y, z);
                const kvor::PassingBablokFit fit = Fit(x, y, z);
                if (!r.Suitable) {
                    EXPECT_EQ(fit.Failure, kvor::AnalysisFailure::UnsuitableForPassingBablok);
                    continue;
                }
                ASSERT_EQ(fit.Failure, kvor::AnalysisFailure::None);
                EXPECT_EQ(fit.Slope, r.Slope);
                EXPECT_EQ(fit.Intercept, r.Intercept);
                ASSERT_EQ(fit.SlopeLimits.has_value(), r.HasLimits);
                ASSERT_EQ(fit.InterceptLimits.has_value(), r.HasLimits);
                if (r.HasLimits) {
                    EXPECT_EQ(fit.SlopeLimits->Lower, r.SlopeLower);
                    EXPECT_EQ(fit.SlopeLimits->Upper, r.SlopeUpper);
                    EXPECT_EQ(fit.InterceptLimits->Lower, r.InterceptLower);
                    EXPECT_EQ(fit.InterceptLimits->Upper, r.InterceptUpper);
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 30);
}

TEST(FitPassingBablok, WorkedCasesOfTheRules) {
    struct Case {
        const char* What;
        std::vector<double> X;
        std::vector<double> Y;
        kvor::AnalysisFailure Failure;
        double Slope;
        double Intercept;
        bool HasLimits;
    };
    const Case cases[] = {
        // Slopes -1 (left out), 0.5 and 2: N = 2, K = 0, slope 1.25; residuals 0, -2.25, -1.5.
        {"minus one left out",
         {0, 1, 2},
         {0, -1, 1},
         kvor::AnalysisFailure::None,
         1.25,
         -1.5,
         false},
        // Slopes +inf (vertical), 1 and -0.5: the median is 1; residuals 1, 4, 1.
        {"vertical pair", {1, 1, 3}, {2, 5, 4}, kvor::AnalysisFailure::None, 1, 1, false},
        // Slopes -4, -3, -2, -4/3 and 2 (a -1 left out): K = 4, the median rank 3 + 4 exceeds 5.
        {"median rank beyond the slopes",
         {0, 1, 2, 3},
         {0, -2, -6, -4},
         kvor::AnalysisFailure::UnsuitableForPassingBablok,
         0,
         0,
         false},
        // Equal x throughout: every slope is +inf, so the median is not finite.
        {"vertical median",
         {2, 2, 2},
         {1, 3, 7},
         kvor::AnalysisFailure::UnsuitableForPassingBablok,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const kvor::PassingBablokFit fit = Fit(c.X, c.Y);
        ASSERT_EQ(fit.Failure, c.Failure);
        if (c.Failure == kvor::AnalysisFailure::None) {
            EXPECT_DOUBLE_EQ(fit.Slope, c.Slope);
            EXPECT_DOUBLE_EQ(fit.Intercept, c.Intercept);
            EXPECT_EQ(fit.SlopeLimits.has_value(), c.HasLimits);
        }
    }
}

TEST(FitPassingBablok, TheOrderOfThePairsChangesNothing) {
    std::mt19937_64 g(3);
    std::normal_distribution<double> normal;
    std::vector<double> x(500);
    std::vector<double> y(500);
    for (int i = 0; i < 500; ++i) {
        x[i] = std::round(10 * (40 + 10 * normal(g))) / 10;
        y[i] = std::round(10 * (x[i] + normal(g))) / 10;
    }
    const kvor::PassingBablokFit first = Fit(x, y);
    std::vector<int> order(500);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(8));
    std::vector<double> px;
    std::vector<double> py;
    for (const int i : order) {
        px.push_back(x[i]);
        py.push_back(y[i]);
    }
    const kvor::PassingBablokFit second = Fit(px, py);
    ASSERT_EQ(first.Failure, kvor::AnalysisFailure::None);
    EXPECT_EQ(first.Slope, second.Slope);
    EXPECT_EQ(first.Intercept, second.Intercept);
    ASSERT_TRUE(first.SlopeLimits && second.SlopeLimits);
    EXPECT_EQ(first.SlopeLimits->Lower, second.SlopeLimits->Lower);
    EXPECT_EQ(first.SlopeLimits->Upper, second.SlopeLimits->Upper);
    EXPECT_EQ(first.InterceptLimits->Lower, second.InterceptLimits->Lower);
    EXPECT_EQ(first.InterceptLimits->Upper, second.InterceptLimits->Upper);
}
