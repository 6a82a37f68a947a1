#include "precision/ChiSquare.h"

#include <cmath>
#include <limits>

namespace kvor {

namespace {

using ext = long double;

constexpr int MaxTerms = 100000;
constexpr ext Epsilon = 1e-18L;

// Series of the lower function P(a, x), good for x < a + 1.
ext LowerSeries(ext a, ext x, ext logPrefix) {
    ext term = 1 / a;
    ext sum = term;
    for (int n = 1; n < MaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * Epsilon) {
            break;
        }
    }
    return sum * std::exp(logPrefix);
}

// Continued fraction of the upper function Q(a, x) by the modified Lentz method, for x >= a + 1.
ext UpperFraction(ext a, ext x, ext logPrefix) {
    constexpr ext Tiny = 1e-300L;
    ext b = x + 1 - a;
    ext c = 1 / Tiny;
    ext d = 1 / b;
    ext h = d;
    for (int i = 1; i < MaxTerms; ++i) {
        const ext an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < Tiny) {
            d = Tiny;
        }
        c = b + an / c;
        if (std::fabs(c) < Tiny) {
            c = Tiny;
        }
        d = 1 / d;
        const ext delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < Epsilon) {
            break;
        }
    }
    return std::exp(logPrefix) * h;
}

} // namespace

double GammaQ(double a, double x) {
    if (!(a > 0) || !(x >= 0) || std::isnan(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0) {
        return 1;
    }
    if (std::isinf(x)) {
        return 0;
    }
    const ext la = a;
    const ext lx = x;
    const ext logPrefix = la * std::log(lx) - lx - std::lgamma(la);
    if (lx < la + 1) {
        return static_cast<double>(1 - LowerSeries(la, lx, logPrefix));
    }
    return static_cast<double>(UpperFraction(la, lx, logPrefix));
}

double ChiSquareUpperP(double x, double df) {
    return GammaQ(df / 2, x / 2);
}

double ChiSquareQuantile(double p, double df) {
    if (!(p > 0 && p < 1) || !(df > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Bisection on the logarithm: the lower function rises monotonically in x.
    const double target = 1 - p;
    double lo = -700;
    double hi = 700;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * std::fmax(1.0, std::fabs(hi)); ++i) {
        const double mid = (lo + hi) / 2;
        if (ChiSquareUpperP(std::exp(mid), df) > target) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return std::exp((lo + hi) / 2);
}

} // namespace kvor
