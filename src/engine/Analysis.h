#pragma once

#include "engine/AnalysisTypes.h"

namespace kvor {

struct RunWorkspace;

// Fits the workspace's data set (DataSet: X, Y, N and, for WLS and Deming, the extremes) by the
// requested analysis and reports its estimates, their limits at the requested level and, where
// the analysis has one, whether the test point lies in its joint confidence region. OLS, WLS and
// Deming are the runs' own fits with the workspace design's variance functions and tabled
// critical values, so they give exactly what a run gives; the other analyses work in double
// precision with exact quantiles. Allocates only when the set is larger than any before it.
// Never throws.
AnalysisResult Analyse(const AnalysisRequest& request, RunWorkspace& workspace);

} // namespace kvor
