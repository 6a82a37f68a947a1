#include "engine/RankSelection.h"

#include <algorithm>
#include <cstddef>

namespace kvor {

namespace {

// Moves the values below pivot to the front of [lo, hi) and returns where the rest begin, without
// a branch on the data (every element is swapped, the boundary moves when it was below).
template <class Below> int Partition(double* a, int lo, int hi, Below below) {
    int k = lo;
    for (int i = lo; i < hi; ++i) {
        const double v = a[i];
        const bool moves = below(v);
        a[i] = a[k];
        a[k] = v;
        k += moves ? 1 : 0;
    }
    return k;
}

} // namespace

// Quickselect on median-of-three pivots with the values equal to the pivot set apart, so that many
// equal slopes cost nothing extra.
void SelectPosition(double* a, int lo, int hi, int target) {
    for (int round = 0; hi - lo > 16; ++round) {
        if (round == 64) {
            std::nth_element(a + lo, a + target, a + hi);
            return;
        }
        const double first = a[lo];
        const double middle = a[lo + (hi - lo) / 2];
        const double last = a[hi - 1];
        const double pivot =
            std::max(std::min(first, middle), std::min(std::max(first, middle), last));
        const int less = Partition(a, lo, hi, [pivot](double v) { return v < pivot; });
        if (target < less) {
            hi = less;
            continue;
        }
        const int equal = Partition(a, less, hi, [pivot](double v) { return v == pivot; });
        if (target < equal) {
            return;
        }
        lo = equal;
    }
    std::sort(a + lo, a + hi);
}

void SelectAscending(std::vector<double>& values, long long offset, const long long* ranks,
                     int count, double* out) {
    int from = 0;
    const int size = static_cast<int>(values.size());
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<int>(ranks[k] - offset - 1);
        if (at >= from) {
            SelectPosition(values.data(), from, size, at);
            from = at + 1;
        }
        out[k] = values[static_cast<std::size_t>(at)];
    }
}

} // namespace kvor
