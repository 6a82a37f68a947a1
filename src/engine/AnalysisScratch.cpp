#include "engine/AnalysisScratch.h"

namespace kvor {

void AnalysisScratch::Reserve(int n) {
    const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
    if (Work.size() < size) {
        Work.resize(size);
        LeaveOutSlope.resize(size);
        LeaveOutIntercept.resize(size);
    }
    Slopes.Reserve(n);
}

const AnalysisQuantiles& AnalysisScratch::QuantilesFor(int n) {
    if (!Quantiles || Quantiles->N != n) {
        Quantiles = ComputeAnalysisQuantiles(n);
    }
    return *Quantiles;
}

} // namespace kvor
