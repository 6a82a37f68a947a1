#pragma once

#include <optional>

namespace kvor {

struct Line {
    double Slope = 0;
    double Intercept = 0;
};

// Means and sums of squares and products about the means, from two passes.
struct CentredMoments {
    int N = 0;
    double MeanX = 0;
    double MeanY = 0;
    double Sxx = 0;
    double Syy = 0;
    double Sxy = 0;
};

// The moments of the n pairs, without pair `skip` when it is 0..n-1.
CentredMoments ComputeMoments(const double* x, const double* y, int n, int skip = -1);

// The slope that minimises sum (y - a - b x)^2 / (delta + b^2), delta = Var(Y error) / Var(X
// error), from the sums about the means: the root of Sxy b^2 + (delta Sxx - Syy) b - delta Sxy,
// taken in the form that avoids cancellation. Nothing when it is not finite (no covariance with
// Syy >= delta Sxx: the line is vertical or undefined).
std::optional<double> DemingSlope(double sxx, double syy, double sxy, double delta);

// The Deming line with the error-variance ratio delta; the intercept is mean Y - slope mean X.
std::optional<Line> DemingRatioLine(const CentredMoments& moments, double delta);

// The n leave-one-out lines, from the full moments down-dated in O(1) each (a pair that carries
// most of a spread is refitted from the others instead, so that cancellation never decides a
// line). False when one of them is undefined.
bool DemingRatioLeaveOneOut(const double* x, const double* y, int n, double delta,
                            const CentredMoments& full, double* slopes, double* intercepts);

} // namespace kvor
