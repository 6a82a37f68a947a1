#pragma once

#include "engine/AnalysisTypes.h"

#include <vector>

namespace kvor {

class PairSlopes;

struct PassingBablokFit {
    AnalysisFailure Failure = AnalysisFailure::None;
    double Slope = 0;
    double Intercept = 0;
    std::optional<Limits> SlopeLimits; // absent when a limit's rank lies outside 1..N
    std::optional<Limits> InterceptLimits;
    long long SlopeCount = 0; // N
    long long Shift = 0;      // K, the slopes below -1
};

// Passing and Bablok's (1983) line for methods expected to agree. Of the N pairwise slopes (see
// PairSlopes) K lie below -1; the slope is the median of the sorted slopes shifted by K, and its
// limits are the slopes of ranks M1 + K and M2 + K with C = z sqrt(n (n - 1) (2n + 5) / 18),
// M1 = (N - C) / 2 rounded (halves to even) and M2 = N - M1 + 1. The intercept is the median of
// y - b x, its limits the medians of y - b x at the two slope limits (in ascending order). A set
// whose shifted median rank lies outside 1..N, or whose slope is not finite, is unsuitable; a
// limit rank outside 1..N, or a limit that is not finite, leaves the set without limits.
// residuals holds n values of scratch.
PassingBablokFit FitPassingBablok(const double* x, const double* y, int n, double z,
                                  PairSlopes& slopes, double* residuals);

// The median of y - b x over the n pairs (the mean of the middle two for even n).
double MedianIntercept(const double* x, const double* y, int n, double b, double* residuals);

} // namespace kvor
