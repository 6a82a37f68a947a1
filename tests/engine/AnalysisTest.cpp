#include "engine/Analysis.h"
#include "engine/AnalysisQuantiles.h"
#include "engine/CriticalValues.h"
#include "engine/DataSetPairs.h"
#include "engine/DemingRatio.h"
#include "engine/DemingRegression.h"
#include "engine/MidLevelRatio.h"
#include "engine/OLSRegression.h"
#include "engine/RunWorkspace.h"
#include "engine/WLSRegression.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using kvor::AnalysisFailure;
using kvor::AnalysisKind;
using kvor::RegionAnswer;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct Pairs {
    std::vector<double> X;
    std::vector<double> Y;
};

// Methods with 4 % and 6 % CVs around y = 2 + 1.03 x.
Pairs Measured(int n, unsigned seed) {
    std::mt19937_64 g(seed);
    std::normal_distribution<double> normal;
    Pairs p;
    for (int i = 0; i < n; ++i) {
        const double level = 10 + 90.0 * i / (n - 1);
        p.X.push_back(level * (1 + 0.04 * normal(g)));
        p.Y.push_back((2 + 1.03 * level) * (1 + 0.06 * normal(g)));
    }
    return p;
}

kvor::StudyDesign ProportionalDesign() {
    kvor::StudyDesign design;
    design.YVariance = {2, 0, 0, 0.06, 0, 2};
    design.XVariance = {2, 0, 0, 0.04, 0, 2};
    return design;
}

std::unique_ptr<kvor::RunWorkspace> Workspace(const Pairs& p) {
    auto ws = std::make_unique<kvor::RunWorkspace>();
    ws->Design = ProportionalDesign();
    kvor::LoadPairs(p.X.data(), p.Y.data(), static_cast<int>(p.X.size()), ws->DataSet);
    return ws;
}

kvor::AnalysisRequest Request(AnalysisKind kind, std::optional<kvor::TestPoint> test = {},
                              double ratio = 1) {
    kvor::AnalysisRequest request;
    request.Kind = kind;
    request.Test = test;
    request.Ratio = ratio;
    return request;
}

// The run's own fit of the workspace's set with the test point as its true line.
kvor::RegressionOutcome RunFit(AnalysisKind kind, kvor::RunWorkspace& ws, double trueSlope,
                               double trueIntercept) {
    kvor::StudyDesign design = ws.Design;
    design.N = ws.DataSet.N;
    design.TrueSlope = trueSlope;
    design.TrueIntercept = trueIntercept;
    design.Regression = kind == AnalysisKind::OLS   ? kvor::RegressionType::OLS
                        : kind == AnalysisKind::WLS ? kvor::RegressionType::WLS
                                                    : kvor::RegressionType::Deming;
    const kvor::CriticalValues crit = kvor::ComputeCriticalValues(design);
    switch (kind) {
    case AnalysisKind::OLS:
        return kvor::DoOLSRegression(design, crit, ws.DataSet);
    case AnalysisKind::WLS:
        return kvor::DoWLSRegression(design, crit, ws.DataSet, ws.WLSScratch);
    default:
        return kvor::DoDemingRegression(design, crit, ws.DataSet, ws.Deming);
    }
}

} // namespace

// The run fits reached through the interface give what the runs compute: the same estimates, and
// limits that are exactly the ends of the intervals the runs' enclosure tests use.
TEST(Analyse, GivesTheRunFitsUnchanged) {
    for (const AnalysisKind kind : {AnalysisKind::OLS, AnalysisKind::WLS, AnalysisKind::Deming}) {
        for (const int n : {3, 12, 60}) {
            for (const auto level :
                 {kvor::ConfidenceLevel::Percent95, kvor::ConfidenceLevel::Percent99}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " n " +
                             std::to_string(n));
                auto ws = Workspace(Measured(n, static_cast<unsigned>(n)));
                kvor::AnalysisRequest request = Request(kind);
                request.Level = level;
                const kvor::AnalysisResult r = kvor::Analyse(request, *ws);
                ASSERT_EQ(r.Failure, AnalysisFailure::None);
                const kvor::RegressionOutcome run = RunFit(kind, *ws, 1, 0);
                EXPECT_EQ(r.Slope, run.Slope);
                EXPECT_EQ(r.Intercept, run.Intercept);
                ASSERT_EQ(r.SlopeLimits.has_value(), run.Valid);
                if (!run.Valid) {
                    continue;
                }
                const bool at95 = level == kvor::ConfidenceLevel::Percent95;
                const auto slopeIn = [&](double b) {
                    const kvor::RegressionOutcome o = RunFit(kind, *ws, b, 0);
                    return at95 ? o.In95SlopeCI : o.In99SlopeCI;
                };
                const auto interceptIn = [&](double a) {
                    const kvor::RegressionOutcome o = RunFit(kind, *ws, 1, a);
                    return at95 ? o.In95InterceptCI : o.In99InterceptCI;
                };
                const double lo = r.SlopeLimits->Lower;
                const double hi = r.SlopeLimits->Upper;
                EXPECT_TRUE(slopeIn(lo) && slopeIn(hi));
                EXPECT_FALSE(slopeIn(std::nextafter(lo, -Inf)) || slopeIn(std::nextafter(hi, Inf)));
                const double alo = r.InterceptLimits->Lower;
                const double ahi = r.InterceptLimits->Upper;
                EXPECT_TRUE(interceptIn(alo) && interceptIn(ahi));
                EXPECT_FALSE(interceptIn(std::nextafter(alo, -Inf)) ||
                             interceptIn(std::nextafter(ahi, Inf)));

                // The region answers are the run's region flags at any test point.
                for (const double db : {-0.2, -0.02, 0.0, 0.03, 0.3}) {
                    for (const double da : {-3.0, 0.0, 1.5}) {
                        const kvor::TestPoint point{r.Slope + db, r.Intercept + da};
                        request.Test = point;
                        const kvor::AnalysisResult tested = kvor::Analyse(request, *ws);
                        const kvor::RegressionOutcome o =
                            RunFit(kind, *ws, point.Slope, point.Intercept);
                        const bool inside = at95 ? o.In95CR : o.In99CR;
                        EXPECT_EQ(tested.Region,
                                  inside ? RegionAnswer::Inside : RegionAnswer::Outside);
                    }
                }
            }
        }
    }
}

TEST(Analyse, RefusesDataItCannotFit) {
    struct Case {
        const char* What;
        Pairs Data;
        AnalysisKind Kind;
        double Ratio;
        AnalysisFailure Failure;
    };
    const Pairs good = Measured(10, 1);
    const Case cases[] = {
        {"two pairs",
         {{1, 2}, {1, 2}},
         AnalysisKind::PassingBablok,
         1,
         AnalysisFailure::TooFewPairs},
        {"no pairs", {{}, {}}, AnalysisKind::OLS, 1, AnalysisFailure::TooFewPairs},
        {"a NaN",
         {{1, 2, NaN, 4}, {1, 2, 3, 4}},
         AnalysisKind::DemingRatio,
         1,
         AnalysisFailure::NotFinite},
        {"an infinity",
         {{1, 2, 3, 4}, {1, Inf, 3, 4}},
         AnalysisKind::OLS,
         1,
         AnalysisFailure::NotFinite},
        {"one point",
         {{5, 5, 5}, {2, 2, 2}},
         AnalysisKind::WLS,
         1,
         AnalysisFailure::IdenticalPoints},
        {"equal X",
         {{5, 5, 5}, {1, 2, 3}},
         AnalysisKind::PassingBablok,
         1,
         AnalysisFailure::AllXEqual},
        {"equal X", {{5, 5, 5}, {1, 2, 3}}, AnalysisKind::Deming, 1, AnalysisFailure::AllXEqual},
        {"zero ratio", good, AnalysisKind::DemingRatio, 0, AnalysisFailure::BadRatio},
        {"negative ratio", good, AnalysisKind::WeightedDeming, -1, AnalysisFailure::BadRatio},
        {"NaN ratio", good, AnalysisKind::DemingRatio, NaN, AnalysisFailure::BadRatio},
        {"infinite ratio", good, AnalysisKind::WeightedDeming, Inf, AnalysisFailure::BadRatio},
        {"beyond Passing-Bablok's range",
         {{1, 2, 3e100}, {1, 2, 3}},
         AnalysisKind::PassingBablok,
         1,
         AnalysisFailure::OutOfRange},
        {"below Passing-Bablok's range",
         {{1, 2, 3}, {1, 1e-200, 3}},
         AnalysisKind::PassingBablok,
         1,
         AnalysisFailure::OutOfRange},
        {"vertical Deming line",
         {{1, 2, 3, 2}, {0, 4, 0, -4}},
         AnalysisKind::DemingRatio,
         1,
         AnalysisFailure::NoLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto ws = Workspace(c.Data);
        EXPECT_EQ(kvor::Analyse(Request(c.Kind, {}, c.Ratio), *ws).Failure, c.Failure);
    }
    // The ratio is not checked where it is not used, and zero lies in Passing-Bablok's range.
    auto ws = Workspace({{0, 2, 3, 5}, {0, 2.5, 2.5, 5.5}});
    EXPECT_EQ(kvor::Analyse(Request(AnalysisKind::PassingBablok, {}, -1), *ws).Failure,
              AnalysisFailure::None);
}

TEST(AnalysisQuantiles, AreExact) {
    const double z[2] = {1.959963984540054, 2.5758293035489004};
    for (const int n : {3, 4, 10, 100, 5000}) {
        const kvor::AnalysisQuantiles q = kvor::ComputeAnalysisQuantiles(n);
        const double m = n - 2;
        for (int k = 0; k < 2; ++k) {
            const double alpha = k == 0 ? 0.05 : 0.01;
            // F(2, m) has the closed form m/2 (alpha^(-2/m) - 1).
            EXPECT_NEAR(q.TwoF[k], m * std::expm1(-2 * std::log(alpha) / m), 1e-13 * q.TwoF[k]);
            EXPECT_NEAR(q.Z[k], z[k], 1e-15);
        }
        // The runs' tabled values are what a run computes.
        kvor::StudyDesign design;
        design.N = n;
        EXPECT_EQ(q.LeastSquaresTable.Crit95, kvor::ComputeCriticalValues(design).Crit95);
        EXPECT_EQ(q.NormalTable.Crit99, 2.576);
    }
    // t with 1 and 2 degrees of freedom in closed form: tan(pi (1/2 - a/2)) and
    // (2p - 1) / sqrt(2 p (1 - p)) at p = 1 - a/2.
    const kvor::AnalysisQuantiles one = kvor::ComputeAnalysisQuantiles(3);
    const kvor::AnalysisQuantiles two = kvor::ComputeAnalysisQuantiles(4);
    for (int k = 0; k < 2; ++k) {
        const double alpha = k == 0 ? 0.05 : 0.01;
        const double p = 1 - alpha / 2;
        EXPECT_NEAR(one.T[k], std::tan(std::numbers::pi * (p - 0.5)), 1e-12 * one.T[k]);
        EXPECT_NEAR(two.T[k], (2 * p - 1) / std::sqrt(2 * p * (1 - p)), 1e-13 * two.T[k]);
    }
}

// The joint region of Deming with a ratio is the F-ellipse of the jackknife covariance: points
// just inside and just outside its boundary along several directions, the covariance and the
// boundary worked out here from explicit refits.
TEST(Analyse, DemingRatioRegionIsTheJackknifeEllipse) {
    const Pairs p = Measured(20, 4);
    const int n = 20;
    const double delta = 2;
    std::vector<double> a(n);
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) {
        const kvor::Line line =
            *kvor::DemingRatioLine(kvor::ComputeMoments(p.X.data(), p.Y.data(), n, i), delta);
        a[i] = line.Intercept;
        b[i] = line.Slope;
    }
    double ma = 0;
    double mb = 0;
    for (int i = 0; i < n; ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    double caa = 0;
    double cbb = 0;
    double cab = 0;
    for (int i = 0; i < n; ++i) {
        caa += (a[i] - ma) * (a[i] - ma) * (n - 1) / n;
        cbb += (b[i] - mb) * (b[i] - mb) * (n - 1) / n;
        cab += (a[i] - ma) * (b[i] - mb) * (n - 1) / n;
    }
    const double det = caa * cbb - cab * cab;
    const boost::math::fisher_f f(2, n - 2);
    const double twoF = 2 * quantile(complement(f, 0.05));

    auto ws = Workspace(p);
    const kvor::AnalysisResult full =
        kvor::Analyse(Request(AnalysisKind::DemingRatio, kvor::TestPoint{}, delta), *ws);
    ASSERT_EQ(full.Failure, AnalysisFailure::None);
    EXPECT_NEAR(full.SlopeLimits->Upper - full.Slope,
                std::sqrt(cbb) * kvor::ComputeAnalysisQuantiles(n).T[0], 1e-10);
    for (int k = 0; k < 12; ++k) {
        const double angle = std::numbers::pi * k / 6;
        // Direction in (intercept, slope), scaled to the ellipse's size.
        const double ua = std::cos(angle) * std::sqrt(caa);
        const double ub = std::sin(angle) * std::sqrt(cbb);
        const double form = (cbb * ua * ua - 2 * cab * ua * ub + caa * ub * ub) / det;
        const double edge = std::sqrt(twoF / form);
        for (const double scale : {0.999, 1.001}) {
            const kvor::TestPoint point{full.Slope + scale * edge * ub,
                                        full.Intercept + scale * edge * ua};
            const kvor::AnalysisResult r =
                kvor::Analyse(Request(AnalysisKind::DemingRatio, point, delta), *ws);
            EXPECT_EQ(r.Region, scale < 1 ? RegionAnswer::Inside : RegionAnswer::Outside) << k;
        }
    }
}

TEST(Analyse, ReportsWhetherAndWhyThereIsARegion) {
    auto ws = Workspace(Measured(15, 9));
    const kvor::TestPoint point{1, 0};
    EXPECT_EQ(kvor::Analyse(Request(AnalysisKind::PassingBablok, point), *ws).Region,
              RegionAnswer::NoRegion);
    for (const AnalysisKind kind : {AnalysisKind::OLS, AnalysisKind::WLS, AnalysisKind::Deming,
                                    AnalysisKind::DemingRatio, AnalysisKind::WeightedDeming}) {
        EXPECT_EQ(kvor::Analyse(Request(kind), *ws).Region, RegionAnswer::NotAsked);
        const kvor::AnalysisResult r = kvor::Analyse(Request(kind, point), *ws);
        EXPECT_TRUE(r.Region == RegionAnswer::Inside || r.Region == RegionAnswer::Outside);
    }
    // Points on a line: every leave-one-out line is the same, so the region is the estimate alone.
    auto exact = Workspace({{1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}});
    const kvor::AnalysisResult on =
        kvor::Analyse(Request(AnalysisKind::DemingRatio, kvor::TestPoint{2, 1}), *exact);
    EXPECT_EQ(on.Region, RegionAnswer::Inside);
    EXPECT_EQ(on.SlopeLimits->Lower, 2);
    EXPECT_EQ(
        kvor::Analyse(Request(AnalysisKind::DemingRatio, kvor::TestPoint{2, 1.001}), *exact).Region,
        RegionAnswer::Outside);
}

TEST(Analyse, NinetyNinePercentLimitsEncloseTheNinetyFivePercentOnes) {
    auto ws = Workspace(Measured(40, 12));
    for (const AnalysisKind kind :
         {AnalysisKind::OLS, AnalysisKind::WLS, AnalysisKind::Deming, AnalysisKind::DemingRatio,
          AnalysisKind::WeightedDeming, AnalysisKind::PassingBablok}) {
        kvor::AnalysisRequest request = Request(kind);
        const kvor::AnalysisResult r95 = kvor::Analyse(request, *ws);
        request.Level = kvor::ConfidenceLevel::Percent99;
        const kvor::AnalysisResult r99 = kvor::Analyse(request, *ws);
        ASSERT_TRUE(r95.SlopeLimits && r99.SlopeLimits) << static_cast<int>(kind);
        EXPECT_LE(r99.SlopeLimits->Lower, r95.SlopeLimits->Lower);
        EXPECT_GE(r99.SlopeLimits->Upper, r95.SlopeLimits->Upper);
        EXPECT_LE(r99.InterceptLimits->Lower, r95.InterceptLimits->Lower);
        EXPECT_GE(r99.InterceptLimits->Upper, r95.InterceptLimits->Upper);
        EXPECT_LE(r95.SlopeLimits->Lower, r95.Slope);
        EXPECT_GE(r95.SlopeLimits->Upper, r95.Slope);
    }
}

TEST(DesignMidLevelRatio, TakesEachFunctionAtTheMiddleOfTheRange) {
    kvor::StudyDesign design = ProportionalDesign();
    design.XMin = 10;
    design.XMax = 100;
    design.TrueSlope = 1.1;
    design.TrueIntercept = 2;
    // X at 55, Y on the true line there, 62.5: (0.06 x 62.5)^2 / (0.04 x 55)^2.
    EXPECT_NEAR(*kvor::DesignMidLevelRatio(design), 14.0625 / 4.84, 1e-14);
    design.YVariance = {3, 0, -5, 0, 0, 1};
    EXPECT_FALSE(kvor::DesignMidLevelRatio(design).has_value());
}
