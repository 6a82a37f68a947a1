#include "engine/DemingRatio.h"
#include "engine/Analysis.h"
#include "engine/DataSetPairs.h"
#include "engine/RunWorkspace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using LD = long double;

struct Pairs {
    std::vector<double> X;
    std::vector<double> Y;
};

Pairs Linear(int n, double slope, double intercept, double sdX, double sdY, unsigned seed) {
    std::mt19937_64 g(seed);
    std::normal_distribution<double> normal;
    Pairs p;
    for (int i = 0; i < n; ++i) {
        const double level = 10 + 90.0 * i / (n - 1);
        p.X.push_back(level + sdX * normal(g));
        p.Y.push_back(intercept + slope * level + sdY * normal(g));
    }
    return p;
}

// The means of the pairs other than `skip`, in long double.
std::pair<LD, LD> Means(const Pairs& p, int skip) {
    LD mx = 0;
    LD my = 0;
    int n = 0;
    for (std::size_t i = 0; i < p.X.size(); ++i) {
        if (static_cast<int>(i) != skip) {
            mx += p.X[i];
            my += p.Y[i];
            ++n;
        }
    }
    return {mx / n, my / n};
}

// The criterion Deming's line minimises once the intercept is profiled out,
// sum r^2 / (delta + b^2) with r = (y - my) - b (x - mx), and its derivative in b.
std::pair<LD, LD> Criterion(const Pairs& p, int skip, LD delta, LD b) {
    const auto [mx, my] = Means(p, skip);
    LD sumR2 = 0;
    LD sumRDx = 0;
    for (std::size_t i = 0; i < p.X.size(); ++i) {
        if (static_cast<int>(i) != skip) {
            const LD dx = p.X[i] - mx;
            const LD r = (p.Y[i] - my) - b * dx;
            sumR2 += r * r;
            sumRDx += r * dx;
        }
    }
    const LD spread = delta + b * b;
    return {sumR2 / spread, (-2 * sumRDx * spread - 2 * b * sumR2) / (spread * spread)};
}

// Direct minimisation over the angle of the line: the lowest point of a fine grid, then
// bisection on the sign of the derivative between its neighbours.
LD MinimisingSlope(const Pairs& p, int skip, LD delta) {
    const LD half = std::numbers::pi_v<LD> / 2;
    const int steps = 4000;
    const auto angle = [&](int k) { return -half + 2 * half * k / steps; };
    int best = 1;
    for (int k = 1; k < steps; ++k) {
        if (Criterion(p, skip, delta, std::tan(angle(k))).first <
            Criterion(p, skip, delta, std::tan(angle(best))).first) {
            best = k;
        }
    }
    LD lo = angle(best - 1);
    LD hi = angle(best + 1);
    for (int k = 0; k < 100; ++k) {
        const LD mid = (lo + hi) / 2;
        if (Criterion(p, skip, delta, std::tan(mid)).second < 0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return std::tan((lo + hi) / 2);
}

struct Reference {
    double Slope;
    double Intercept;
};

Reference RefitWithout(const Pairs& p, int skip, double delta) {
    const LD b = MinimisingSlope(p, skip, delta);
    const auto [mx, my] = Means(p, skip);
    return {static_cast<double>(b), static_cast<double>(my - b * mx)};
}

struct DataCase {
    const char* What;
    Pairs Data;
    double Delta;
};

std::vector<DataCase> DataCases() {
    Pairs dominant{{1, 2, 3, 100000}, {1.5, 2.1, 3.2, 99000}};
    return {
        {"agreeing methods", Linear(40, 1.02, 0.5, 1.0, 1.0, 1), 1},
        {"small ratio", Linear(25, 0.8, 3, 2.0, 0.3, 2), 0.02},
        {"large ratio", Linear(25, 1.3, -4, 0.2, 3.0, 3), 50},
        {"falling line", Linear(30, -0.7, 80, 1.0, 1.0, 4), 4},
        {"nearly flat", Linear(30, 0.001, 5, 1.0, 0.05, 5), 0.25},
        {"three pairs", Linear(3, 1.1, 0, 1.0, 1.0, 6), 1},
        {"one pair carries the spread", dominant, 1},
    };
}

std::unique_ptr<kvor::RunWorkspace> Workspace(const Pairs& p) {
    auto ws = std::make_unique<kvor::RunWorkspace>();
    kvor::LoadPairs(p.X.data(), p.Y.data(), static_cast<int>(p.X.size()), ws->DataSet);
    return ws;
}

} // namespace

TEST(DemingRatioLine, MinimisesTheCriterionDirectly) {
    for (const DataCase& c : DataCases()) {
        SCOPED_TRACE(c.What);
        const auto line =
            kvor::DemingRatioLine(kvor::ComputeMoments(c.Data.X.data(), c.Data.Y.data(),
                                                       static_cast<int>(c.Data.X.size())),
                                  c.Delta);
        ASSERT_TRUE(line.has_value());
        const Reference r = RefitWithout(c.Data, -1, c.Delta);
        EXPECT_NEAR(line->Slope, r.Slope, 1e-9 * std::max(1.0, std::fabs(r.Slope)));
        EXPECT_NEAR(line->Intercept, r.Intercept, 1e-9 * (1 + std::fabs(r.Intercept)) * 100);
    }
}

TEST(DemingRatioLeaveOneOut, EqualsTheRefitsWithoutEachPair) {
    for (const DataCase& c : DataCases()) {
        SCOPED_TRACE(c.What);
        const Pairs& p = c.Data;
        const int n = static_cast<int>(p.X.size());
        const kvor::CentredMoments full = kvor::ComputeMoments(p.X.data(), p.Y.data(), n);
        std::vector<double> slopes(n);
        std::vector<double> intercepts(n);
        ASSERT_TRUE(kvor::DemingRatioLeaveOneOut(p.X.data(), p.Y.data(), n, c.Delta, full,
                                                 slopes.data(), intercepts.data()));
        for (int i = 0; i < n; ++i) {
            const Reference r = RefitWithout(p, i, c.Delta);
            EXPECT_NEAR(slopes[i], r.Slope, 1e-9 * std::max(1.0, std::fabs(r.Slope))) << i;
            EXPECT_NEAR(intercepts[i], r.Intercept, 1e-7 * (1 + std::fabs(r.Intercept))) << i;
        }
    }
}

// NCSS's Deming regression documentation, example 1 (data set DemingReg1, its error ratio 4 =
// Var(X error) / Var(Y error)): slope 1.00119422781949, intercept -0.0897448990070444, jackknife
// standard errors 0.18718 and 1.72199, 95 % limits 0.56956 to 1.43283 and -4.06065 to 3.88117.
TEST(DemingRatioAnalysis, ReproducesThePublishedExample) {
    const Pairs p{{7, 8.3, 10.5, 9, 5.1, 8.2, 10.2, 10.3, 7.1, 5.9},
                  {7.9, 8.2, 9.6, 9, 6.5, 7.3, 10.2, 10.6, 6.3, 5.2}};
    auto ws = Workspace(p);
    kvor::AnalysisRequest request;
    request.Kind = kvor::AnalysisKind::DemingRatio;
    request.Ratio = 0.25;
    const kvor::AnalysisResult r = kvor::Analyse(request, *ws);
    ASSERT_EQ(r.Failure, kvor::AnalysisFailure::None);
    EXPECT_NEAR(r.Slope, 1.00119422781949, 1e-13);
    EXPECT_NEAR(r.Intercept, -0.0897448990070444, 1e-13);
    ASSERT_TRUE(r.SlopeLimits && r.InterceptLimits);
    EXPECT_NEAR(r.SlopeLimits->Lower, 0.56956, 5e-6);
    EXPECT_NEAR(r.SlopeLimits->Upper, 1.43283, 5e-6);
    EXPECT_NEAR(r.InterceptLimits->Lower, -4.06065, 5e-6);
    EXPECT_NEAR(r.InterceptLimits->Upper, 3.88117, 5e-6);
}

TEST(DemingSlope, IsUndefinedOnlyForAVerticalLine) {
    // No covariance: Syy below delta Sxx gives the flat line, above it a vertical one.
    EXPECT_EQ(kvor::DemingSlope(4, 1, 0, 1), 0.0);
    EXPECT_FALSE(kvor::DemingSlope(1, 4, 0, 1).has_value());
    EXPECT_FALSE(kvor::DemingSlope(1, 1, 0, 1).has_value());
    // Orthogonal regression of a perfect line of slope 2 and of slope -0.5.
    EXPECT_DOUBLE_EQ(*kvor::DemingSlope(5, 20, 10, 1), 2);
    EXPECT_DOUBLE_EQ(*kvor::DemingSlope(4, 1, -2, 1), -0.5);
}
