#pragma once

#include "engine/AnalysisTypes.h"

namespace kvor {

// The jackknife covariance of (intercept, slope) from the n leave-one-out estimates:
// (n - 1) / n x the sum of products of their deviations from their means.
struct JackknifeCovariance {
    double Intercept = 0; // variance of the intercept
    double Slope = 0;     // variance of the slope
    double Both = 0;      // covariance
};

JackknifeCovariance ComputeJackknifeCovariance(const double* slopes, const double* intercepts,
                                               int n);

// Fills the limits (estimate +/- t x SE) and the joint region of result, whose Slope and
// Intercept are the full-data estimates. The region is the ellipse of the covariance scaled by
// 2 F(2, n - 2): a point (B, A) lies inside when d' C^-1 d <= 2 F with d = (A - a, B - b). A
// covariance without an inverse gives no region, except the zero one, whose region is the
// estimate itself.
void ApplyJackknife(const JackknifeCovariance& covariance, double t, double twoF,
                    const std::optional<TestPoint>& test, AnalysisResult& result);

} // namespace kvor
