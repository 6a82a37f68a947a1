#pragma once

namespace kvor {

// Puts the element of sorted position `target` of a[lo..hi) there, smaller ones before it and
// larger ones after it.
void SelectPosition(double* a, int lo, int hi, int target);

// The same for several positions (ascending, repeats allowed) of a[lo..hi) at once: each
// partition serves every position on its side, so nearby positions share the work.
void SelectPositions(double* a, int lo, int hi, const int* positions, int count);

// Selects the ranks (ascending; rank r is element r - offset - 1 of the sorted values) from
// values[0..size), which it reorders.
void SelectAscending(double* values, int size, long long offset, const long long* ranks, int count,
                     double* out);

} // namespace kvor
