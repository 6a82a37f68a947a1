#pragma once

#include "engine/CriticalValues.h"

namespace kvor {

enum class ConfidenceLevel { Percent95, Percent99 };

// The quantiles the analyses of a data set of N pairs compare against, computed once per N. The
// runs' own fits keep their tabled critical values; the other analyses use exact quantiles.
struct AnalysisQuantiles {
    int N = 0;
    CriticalValues LeastSquaresTable; // as an OLS run computes them
    CriticalValues NormalTable;       // as a WLS or Deming run computes them
    // Exact to double precision, index 0 for 95 %, 1 for 99 %.
    double Z[2] = {};    // two-sided standard normal quantile
    double T[2] = {};    // two-sided t quantile with N - 2 degrees of freedom
    double TwoF[2] = {}; // 2 x the upper F(2, N - 2) quantile
};

// For n >= 3 pairs.
AnalysisQuantiles ComputeAnalysisQuantiles(int n);

inline int LevelIndex(ConfidenceLevel level) {
    return level == ConfidenceLevel::Percent95 ? 0 : 1;
}

} // namespace kvor
