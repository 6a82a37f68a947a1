#pragma once

namespace kvor {

struct DataSet;

// Puts n measured pairs into the data set with the extremes an imported draw gives it: SetXMin and
// SetXMax from the X-values (start values 1e12 and 0), SetYMin and SetYMax as GetVMinMax takes
// them. False, leaving the set empty, when n exceeds its capacity.
bool LoadPairs(const double* x, const double* y, int n, DataSet& data);

} // namespace kvor
