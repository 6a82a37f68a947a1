#include "engine/DemingRatio.h"

#include <cmath>

namespace kvor {

namespace {

// A down-dated sum of squares that keeps less than this share of the full one has lost too many
// digits to cancellation; that leave-out is refitted directly.
constexpr double DowndateFloor = 1e-6;

} // namespace

CentredMoments ComputeMoments(const double* x, const double* y, int n, int skip) {
    CentredMoments m;
    m.N = (skip >= 0 && skip < n) ? n - 1 : n;
    double sumX = 0;
    double sumY = 0;
    for (int i = 0; i < n; ++i) {
        if (i != skip) {
            sumX += x[i];
            sumY += y[i];
        }
    }
    m.MeanX = sumX / m.N;
    m.MeanY = sumY / m.N;
    for (int i = 0; i < n; ++i) {
        if (i != skip) {
            const double dx = x[i] - m.MeanX;
            const double dy = y[i] - m.MeanY;
            m.Sxx += dx * dx;
            m.Syy += dy * dy;
            m.Sxy += dx * dy;
        }
    }
    return m;
}

std::optional<double> DemingSlope(double sxx, double syy, double sxy, double delta) {
    const double d = syy - delta * sxx;
    const double root = std::hypot(d, 2 * std::sqrt(delta) * sxy);
    // (d + root) (root - d) = 4 delta Sxy^2: divide by whichever factor has no cancellation.
    const double slope = d >= 0 ? (d + root) / (2 * sxy) : 2 * delta * sxy / (root - d);
    if (!std::isfinite(slope)) {
        return std::nullopt;
    }
    return slope;
}

std::optional<Line> DemingRatioLine(const CentredMoments& m, double delta) {
    const std::optional<double> slope = DemingSlope(m.Sxx, m.Syy, m.Sxy, delta);
    if (!slope) {
        return std::nullopt;
    }
    const double intercept = m.MeanY - *slope * m.MeanX;
    if (!std::isfinite(intercept)) {
        return std::nullopt;
    }
    return Line{*slope, intercept};
}

bool DemingRatioLeaveOneOut(const double* x, const double* y, int n, double delta,
                            const CentredMoments& full, double* slopes, double* intercepts) {
    // Leaving pair i out moves each mean by its deviation / (n - 1) and takes
    // n / (n - 1) x (its deviation products) off each sum.
    const double shrink = static_cast<double>(n) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - full.MeanX;
        const double dy = y[i] - full.MeanY;
        CentredMoments m;
        m.N = n - 1;
        m.MeanX = full.MeanX - dx / (n - 1);
        m.MeanY = full.MeanY - dy / (n - 1);
        m.Sxx = full.Sxx - shrink * dx * dx;
        m.Syy = full.Syy - shrink * dy * dy;
        m.Sxy = full.Sxy - shrink * dx * dy;
        const bool lostX = !(m.Sxx > DowndateFloor * full.Sxx);
        const bool lostY = full.Syy > 0 && !(m.Syy > DowndateFloor * full.Syy);
        if (lostX || lostY) {
            m = ComputeMoments(x, y, n, i);
        }
        const std::optional<Line> line = DemingRatioLine(m, delta);
        if (!line) {
            return false;
        }
        slopes[i] = line->Slope;
        intercepts[i] = line->Intercept;
    }
    return true;
}

} // namespace kvor
