#include "graphs/AxisTicks.h"

#include <algorithm>
#include <cstdlib>

namespace kvor {

AxisTicks TickOffsets(const AxisGeometry& geometry, const AxisScale& axis, bool minorTicks) {
    AxisTicks ticks;
    if (axis.Intervals <= 0) {
        return ticks;
    }
    const int step = geometry.ScaleLength / axis.Intervals;
    const bool gap = geometry.Gap > 0;
    for (int k = gap ? 0 : 1; k <= axis.Intervals; ++k) {
        ticks.Major.push_back(geometry.Gap + k * step);
        ticks.MajorIndex.push_back(k);
    }
    if (!minorTicks || axis.MinorTicks < 2) {
        return ticks;
    }
    for (int k = gap ? -1 : 0; k < axis.Intervals; ++k) {
        for (int j = 1; j < axis.MinorTicks; ++j) {
            const int offset =
                geometry.Gap + k * step + Rnd(static_cast<long double>(j) * step / axis.MinorTicks);
            if (offset > 0) {
                ticks.Minor.push_back(offset);
            }
        }
    }
    return ticks;
}

std::vector<bool> DrawnTickLabels(const std::vector<int>& offsets, const std::vector<int>& extents,
                                  int gap) {
    const std::size_t n = std::min(offsets.size(), extents.size());
    // Twice the distances, so that odd lengths need no halving.
    const auto apart = [&](std::size_t a, std::size_t b) {
        return 2 * std::abs(offsets[b] - offsets[a]) - extents[a] - extents[b] >= 2 * gap;
    };
    std::size_t step = 1;
    for (; step < n; ++step) {
        bool fits = true;
        for (std::size_t i = 0; i + step < n && fits; i += step) {
            fits = apart(i, i + step);
        }
        if (fits) {
            break;
        }
    }
    std::vector<bool> drawn(n, false);
    for (std::size_t i = 0; i < n; i += step) {
        drawn[i] = true;
    }
    return drawn;
}

} // namespace kvor
