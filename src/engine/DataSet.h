#pragma once

#include "engine/Capacities.h"

#include <vector>

namespace kvor {

// The data set being fitted. X and Y are stored 0-based: pair i (1..N) is X[i - 1], Y[i - 1].
// A record made without a capacity holds MaxPairsPerSet pairs; a run's records start empty and
// grow to the design's N (Hold) before their first set, so drawing a set never allocates.
struct DataSet {
    DataSet() : DataSet(MaxPairsPerSet) {}
    explicit DataSet(int capacity) { Hold(capacity); }
    void Hold(int pairs) { HoldPairs(pairs, X, Y); }

    int N = 0;
    std::vector<double> X;
    std::vector<double> Y;
    double SetXMin = 0;
    double SetXMax = 0;
    double SetYMin = 0;
    double SetYMax = 0;
};

} // namespace kvor
