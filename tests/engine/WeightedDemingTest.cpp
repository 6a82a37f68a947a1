#include "engine/WeightedDeming.h"
#include "engine/Analysis.h"
#include "engine/DataSetPairs.h"
#include "engine/DemingRatio.h"
#include "engine/RunWorkspace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Pairs {
    std::vector<double> X;
    std::vector<double> Y;
};

// Levels spread over a decade and a half with errors proportional to them (constant CVs).
Pairs Proportional(int n, double slope, double intercept, double cv, unsigned seed) {
    std::mt19937_64 g(seed);
    std::normal_distribution<double> normal;
    Pairs p;
    for (int i = 0; i < n; ++i) {
        const double level = 5 * std::pow(30.0, static_cast<double>(i) / (n - 1));
        const double y = intercept + slope * level;
        p.X.push_back(level * (1 + cv * normal(g)));
        p.Y.push_back(y * (1 + cv * normal(g)));
    }
    return p;
}

kvor::Line DemingStart(const Pairs& p, double delta) {
    const int n = static_cast<int>(p.X.size());
    return *kvor::DemingRatioLine(kvor::ComputeMoments(p.X.data(), p.Y.data(), n), delta);
}

kvor::AnalysisResult Analyse(const Pairs& p, kvor::AnalysisKind kind, double delta) {
    auto ws = std::make_unique<kvor::RunWorkspace>();
    kvor::LoadPairs(p.X.data(), p.Y.data(), static_cast<int>(p.X.size()), ws->DataSet);
    kvor::AnalysisRequest request;
    request.Kind = kind;
    request.Ratio = delta;
    request.Test = kvor::TestPoint{1, 0};
    return kvor::Analyse(request, *ws);
}

} // namespace

TEST(FitWeightedDeming, ReturnsTheTrueLineOfNoiseFreeProportionalData) {
    struct Case {
        double Slope;
        double Intercept;
        double Delta;
    };
    const Case cases[] = {{1, 0, 1}, {1.1, 2, 0.25}, {0.8, -1.5, 4}, {2.5, 0.25, 9}};
    for (const Case& c : cases) {
        const Pairs p = Proportional(30, c.Slope, c.Intercept, 0, 7);
        std::vector<double> weights(p.X.size());
        // Started away from the truth, so that the iteration has to find it.
        const kvor::WeightedDemingFit fit = kvor::FitWeightedDeming(
            p.X.data(), p.Y.data(), 30, c.Delta, kvor::DemingWeighting::Proportional,
            kvor::Line{c.Slope * 1.3, c.Intercept + 5}, -1, weights.data());
        ASSERT_EQ(fit.Failure, kvor::AnalysisFailure::None);
        EXPECT_NEAR(fit.Estimate.Slope, c.Slope, 1e-12 * c.Slope);
        EXPECT_NEAR(fit.Estimate.Intercept, c.Intercept, 1e-10);
    }
}

TEST(FitWeightedDeming, WithEqualWeightsIsDemingWithTheSameRatio) {
    for (const double delta : {0.1, 1.0, 6.0}) {
        const Pairs p = Proportional(25, 1.05, 1, 0.06, 3);
        const int n = 25;
        std::vector<double> weights(n);
        const kvor::Line deming = DemingStart(p, delta);
        const kvor::WeightedDemingFit fit =
            kvor::FitWeightedDeming(p.X.data(), p.Y.data(), n, delta, kvor::DemingWeighting::Equal,
                                    kvor::Line{0.5, 7}, -1, weights.data());
        ASSERT_EQ(fit.Failure, kvor::AnalysisFailure::None);
        EXPECT_NEAR(fit.Estimate.Slope, deming.Slope, 1e-14);
        EXPECT_NEAR(fit.Estimate.Intercept, deming.Intercept, 1e-12);

        // And so are the jackknife's leave-one-out fits.
        std::vector<double> slopes(n);
        std::vector<double> intercepts(n);
        std::vector<double> ratioSlopes(n);
        std::vector<double> ratioIntercepts(n);
        ASSERT_TRUE(kvor::WeightedDemingLeaveOneOut(
            p.X.data(), p.Y.data(), n, delta, kvor::DemingWeighting::Equal, deming, slopes.data(),
            intercepts.data(), weights.data()));
        ASSERT_TRUE(kvor::DemingRatioLeaveOneOut(p.X.data(), p.Y.data(), n, delta,
                                                 kvor::ComputeMoments(p.X.data(), p.Y.data(), n),
                                                 ratioSlopes.data(), ratioIntercepts.data()));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(slopes[i], ratioSlopes[i], 1e-12) << i;
            EXPECT_NEAR(intercepts[i], ratioIntercepts[i], 1e-10) << i;
        }
    }
}

// NCSS's Deming regression documentation, weighted example on data set DemingReg1 with its error
// ratio 4 (Var(X error) / Var(Y error)): intercept -0.3283761, slope 1.0312280.
TEST(WeightedDemingAnalysis, ReproducesThePublishedExample) {
    const Pairs p{{7, 8.3, 10.5, 9, 5.1, 8.2, 10.2, 10.3, 7.1, 5.9},
                  {7.9, 8.2, 9.6, 9, 6.5, 7.3, 10.2, 10.6, 6.3, 5.2}};
    const kvor::AnalysisResult r = Analyse(p, kvor::AnalysisKind::WeightedDeming, 0.25);
    ASSERT_EQ(r.Failure, kvor::AnalysisFailure::None);
    EXPECT_NEAR(r.Slope, 1.0312280, 5e-8);
    EXPECT_NEAR(r.Intercept, -0.3283761, 5e-8);
    EXPECT_TRUE(r.SlopeLimits && r.InterceptLimits);
}

TEST(WeightedDemingAnalysis, RefusesLevelsThatAreNotPositive) {
    const Pairs p{{-10, -5, 1, 2, 3}, {-9, -6, 1.2, 2, 2.9}};
    EXPECT_EQ(Analyse(p, kvor::AnalysisKind::WeightedDeming, 1).Failure,
              kvor::AnalysisFailure::NonPositiveLevel);
    // Deming with a ratio takes the same data.
    EXPECT_EQ(Analyse(p, kvor::AnalysisKind::DemingRatio, 1).Failure, kvor::AnalysisFailure::None);
}
