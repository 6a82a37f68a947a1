#include "engine/RankSelection.h"

#include <algorithm>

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

double MedianOfThree(const double* a, int lo, int hi) {
    const double first = a[lo];
    const double middle = a[lo + (hi - lo) / 2];
    const double last = a[hi - 1];
    return std::max(std::min(first, middle), std::min(std::max(first, middle), last));
}

// Rounds of partitioning before a selection hands over to the library's, which bounds the work
// on inputs that defeat median-of-three pivots.
constexpr int MaxRounds = 64;

void SelectPositions(double* a, int lo, int hi, const int* positions, int count, int round) {
    while (count > 0 && hi - lo > 16) {
        if (count == 1 || round >= MaxRounds) {
            for (int k = 0; k < count; ++k) {
                SelectPosition(a, lo, hi, positions[k]);
                lo = positions[k];
            }
            return;
        }
        ++round;
        const double pivot = MedianOfThree(a, lo, hi);
        const int* const end = positions + count;
        const int less = Partition(a, lo, hi, [pivot](double v) { return v < pivot; });
        if (less > lo) {
            const int* const fromLess = std::lower_bound(positions, end, less);
            SelectPositions(a, lo, less, positions, static_cast<int>(fromLess - positions), round);
            count = static_cast<int>(end - fromLess);
            positions = fromLess;
            lo = less;
            continue;
        }
        // The pivot is the smallest value: its copies are set apart, which settles every
        // position among them.
        const int equal = Partition(a, lo, hi, [pivot](double v) { return v == pivot; });
        const int* const fromGreater = std::lower_bound(positions, end, equal);
        count = static_cast<int>(end - fromGreater);
        positions = fromGreater;
        lo = equal;
    }
    if (count > 0) {
        std::sort(a + lo, a + hi);
    }
}

} // namespace

// Quickselect on median-of-three pivots. One pass per round splits off the values below the pivot;
// only when there are none are the copies of the pivot set apart, so that many equal slopes cost
// little extra and distinct ones need no second pass.
void SelectPosition(double* a, int lo, int hi, int target) {
    for (int round = 0; hi - lo > 16; ++round) {
        if (round == MaxRounds) {
            std::nth_element(a + lo, a + target, a + hi);
            return;
        }
        const double pivot = MedianOfThree(a, lo, hi);
        const int less = Partition(a, lo, hi, [pivot](double v) { return v < pivot; });
        if (target < less) {
            hi = less;
            continue;
        }
        if (less > lo) {
            lo = less;
            continue;
        }
        const int equal = Partition(a, lo, hi, [pivot](double v) { return v == pivot; });
        if (target < equal) {
            return;
        }
        lo = equal;
    }
    std::sort(a + lo, a + hi);
}

void SelectPositions(double* a, int lo, int hi, const int* positions, int count) {
    SelectPositions(a, lo, hi, positions, count, 0);
}

void SelectAscending(double* values, int size, long long offset, const long long* ranks, int count,
                     double* out) {
    constexpr int Most = 16;
    int positions[Most];
    // Each selected position holds its place, so a later chunk starts at the last one.
    int from = 0;
    for (int first = 0; first < count; first += Most) {
        const int chunk = std::min(Most, count - first);
        for (int k = 0; k < chunk; ++k) {
            positions[k] = static_cast<int>(ranks[first + k] - offset - 1);
        }
        SelectPositions(values, from, size, positions, chunk);
        from = positions[chunk - 1];
        for (int k = 0; k < chunk; ++k) {
            out[first + k] = values[positions[k]];
        }
    }
}

} // namespace kvor
