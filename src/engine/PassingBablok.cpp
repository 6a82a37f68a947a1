#include "engine/PassingBablok.h"

#include "engine/PairSlopes.h"
#include "engine/RankSelection.h"

#include <algorithm>
#include <cmath>

namespace kvor {

double MedianIntercept(const double* x, const double* y, int n, double b, double* residuals) {
    for (int i = 0; i < n; ++i) {
        residuals[i] = y[i] - b * x[i];
    }
    // The middle one or two order statistics, by the selection without branches on the data.
    const int half = n / 2;
    if (n % 2 == 1) {
        SelectPosition(residuals, 0, n, half);
        return residuals[half];
    }
    const int middle[2] = {half - 1, half};
    SelectPositions(residuals, 0, n, middle, 2);
    return (residuals[half - 1] + residuals[half]) / 2;
}

PassingBablokFit FitPassingBablok(const double* x, const double* y, int n, double z,
                                  PairSlopes& slopes, double* residuals) {
    PassingBablokFit fit;
    slopes.Load(x, y, n);
    const long long N = slopes.Count();
    const long long K = slopes.BelowMinusOne();
    fit.SlopeCount = N;
    fit.Shift = K;
    const auto inRange = [N](long long rank) { return rank >= 1 && rank <= N; };

    // The median's ranks (one or two) and the limits' ranks, selected together in ascending order.
    const bool odd = N % 2 == 1;
    const long long medianLow = (odd ? (N + 1) / 2 : N / 2) + K;
    const long long medianHigh = (odd ? (N + 1) / 2 : N / 2 + 1) + K;
    if (N == 0 || !inRange(medianLow) || !inRange(medianHigh)) {
        fit.Failure = AnalysisFailure::UnsuitableForPassingBablok;
        return fit;
    }
    const double nn = n;
    const double c = z * std::sqrt(nn * (nn - 1) * (2 * nn + 5) / 18);
    const auto m1 = static_cast<long long>(std::nearbyint((static_cast<double>(N) - c) / 2));
    const long long m2 = N - m1 + 1;
    const long long lowerRank = m1 + K;
    const long long upperRank = m2 + K;
    const bool limits = inRange(lowerRank) && inRange(upperRank);

    long long ranks[4] = {medianLow, medianHigh, 0, 0};
    int count = 2;
    if (limits) {
        ranks[count++] = lowerRank;
        ranks[count++] = upperRank;
    }
    long long sorted[4];
    for (int k = 0; k < count; ++k) {
        // Insertion into ascending order; four ranks at most.
        int at = k;
        for (; at > 0 && sorted[at - 1] > ranks[k]; --at) {
            sorted[at] = sorted[at - 1];
        }
        sorted[at] = ranks[k];
    }
    double values[4];
    slopes.Select(sorted, count, values);
    const auto valueOf = [&](long long rank) {
        return values[std::find(sorted, sorted + count, rank) - sorted];
    };

    fit.Slope = odd ? valueOf(medianLow) : (valueOf(medianLow) + valueOf(medianHigh)) / 2;
    if (!std::isfinite(fit.Slope)) {
        fit.Failure = AnalysisFailure::UnsuitableForPassingBablok;
        return fit;
    }
    const double* sx = slopes.SortedX();
    const double* sy = slopes.SortedY();
    fit.Intercept = MedianIntercept(sx, sy, n, fit.Slope, residuals);
    if (!limits) {
        return fit;
    }
    const double lower = valueOf(lowerRank);
    const double upper = valueOf(upperRank);
    if (!std::isfinite(lower) || !std::isfinite(upper)) {
        return fit;
    }
    const double a1 = MedianIntercept(sx, sy, n, upper, residuals);
    const double a2 = MedianIntercept(sx, sy, n, lower, residuals);
    if (!std::isfinite(a1) || !std::isfinite(a2)) {
        return fit;
    }
    fit.SlopeLimits = Limits{lower, upper};
    fit.InterceptLimits = Limits{std::min(a1, a2), std::max(a1, a2)};
    return fit;
}

} // namespace kvor
