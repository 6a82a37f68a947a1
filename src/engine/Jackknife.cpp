#include "engine/Jackknife.h"

#include <cmath>

namespace kvor {

JackknifeCovariance ComputeJackknifeCovariance(const double* slopes, const double* intercepts,
                                               int n) {
    double meanSlope = 0;
    double meanIntercept = 0;
    for (int i = 0; i < n; ++i) {
        meanSlope += slopes[i];
        meanIntercept += intercepts[i];
    }
    meanSlope /= n;
    meanIntercept /= n;
    JackknifeCovariance c;
    for (int i = 0; i < n; ++i) {
        const double ds = slopes[i] - meanSlope;
        const double di = intercepts[i] - meanIntercept;
        c.Slope += ds * ds;
        c.Intercept += di * di;
        c.Both += ds * di;
    }
    const double factor = static_cast<double>(n - 1) / n;
    c.Slope *= factor;
    c.Intercept *= factor;
    c.Both *= factor;
    return c;
}

namespace {

RegionAnswer RegionOf(const JackknifeCovariance& c, double twoF, const TestPoint& test,
                      const AnalysisResult& result) {
    const double da = test.Intercept - result.Intercept;
    const double db = test.Slope - result.Slope;
    if (c.Intercept == 0 && c.Slope == 0 && c.Both == 0) {
        return da == 0 && db == 0 ? RegionAnswer::Inside : RegionAnswer::Outside;
    }
    const double det = c.Intercept * c.Slope - c.Both * c.Both;
    if (!(det > 0) || !std::isfinite(det)) {
        return RegionAnswer::Unavailable;
    }
    const double distance =
        (c.Slope * da * da - 2 * c.Both * da * db + c.Intercept * db * db) / det;
    if (!std::isfinite(distance)) {
        return RegionAnswer::Unavailable;
    }
    return distance <= twoF ? RegionAnswer::Inside : RegionAnswer::Outside;
}

} // namespace

void ApplyJackknife(const JackknifeCovariance& covariance, double t, double twoF,
                    const std::optional<TestPoint>& test, AnalysisResult& result) {
    const double seSlope = std::sqrt(covariance.Slope);
    const double seIntercept = std::sqrt(covariance.Intercept);
    const Limits slope{result.Slope - t * seSlope, result.Slope + t * seSlope};
    const Limits intercept{result.Intercept - t * seIntercept, result.Intercept + t * seIntercept};
    if (std::isfinite(slope.Lower) && std::isfinite(slope.Upper) &&
        std::isfinite(intercept.Lower) && std::isfinite(intercept.Upper)) {
        result.SlopeLimits = slope;
        result.InterceptLimits = intercept;
    }
    result.Region = test ? RegionOf(covariance, twoF, *test, result) : RegionAnswer::NotAsked;
}

} // namespace kvor
