#pragma once

#include <algorithm>
#include <cstddef>

namespace kvor {

// Fixed capacities: runs never allocate beyond these.
inline constexpr int MaxPairsPerSet = 10000;
inline constexpr int MaxSetsPerRun = 10000;
inline constexpr int MaxImportedPairs = 1000000;

// Grows each per-pair vector to hold `pairs` pairs, never beyond MaxPairsPerSet and never
// shrinking. A run's records grow to its design's N before its first set, so that memory follows
// the design rather than the capacity, and no set allocates.
template <class... Vectors> void HoldPairs(int pairs, Vectors&... vectors) {
    const auto size = static_cast<std::size_t>(std::clamp(pairs, 0, MaxPairsPerSet));
    ((vectors.size() < size ? vectors.resize(size) : void()), ...);
}

} // namespace kvor
