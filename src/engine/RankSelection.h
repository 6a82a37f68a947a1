#pragma once

#include <vector>

namespace kvor {

// Puts the element of sorted position `target` of a[lo..hi) there, smaller ones before it and
// larger ones after it.
void SelectPosition(double* a, int lo, int hi, int target);

// Selects the ranks (ascending; rank r is element r - offset - 1 of the sorted values) from
// values, which it reorders.
void SelectAscending(std::vector<double>& values, long long offset, const long long* ranks,
                     int count, double* out);

} // namespace kvor
