#pragma once

#include <cmath>

namespace kvor {

// Error-free transformations of double arithmetic: the rounded result and the exact error.
inline void TwoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bb = sum - a;
    error = (a - (sum - bb)) + (b - bb);
}

inline void TwoProduct(double a, double b, double& product, double& error) {
    product = a * b;
    error = std::fma(a, b, -product);
}

// The sign (-1, 0, +1) of (ya - t xa) - (yb - t xb), computed exactly: the six terms are summed
// as a non-overlapping expansion whose largest non-zero part carries the sign. Exact as long as
// no product t x over- or underflows.
inline int ExactKeyDifferenceSign(double xa, double ya, double xb, double yb, double t) {
    double pa = 0;
    double ea = 0;
    double pb = 0;
    double eb = 0;
    TwoProduct(t, xa, pa, ea);
    TwoProduct(t, xb, pb, eb);
    const double terms[6] = {ya, -yb, -pa, pb, -ea, eb};
    double expansion[6] = {};
    int length = 0;
    for (const double term : terms) {
        double q = term;
        for (int i = 0; i < length; ++i) {
            double part = 0;
            TwoSum(q, expansion[i], q, part);
            expansion[i] = part;
        }
        expansion[length++] = q;
    }
    for (int i = length - 1; i >= 0; --i) {
        if (expansion[i] != 0) {
            return expansion[i] > 0 ? 1 : -1;
        }
    }
    return 0;
}

} // namespace kvor
