#include "engine/MidLevelRatio.h"

#include "engine/StudyDesign.h"
#include "engine/VarianceFunctions.h"

#include <cmath>

namespace kvor {

std::optional<double> VarianceRatio(const VarianceFunction& y, const VarianceFunction& x,
                                    double yLevel, double xLevel) {
    const double vy = PVar(y, yLevel);
    const double vx = PVar(x, xLevel);
    if (!(vy > VarianceFloor) || !(vx > VarianceFloor)) {
        return std::nullopt;
    }
    const double ratio = vy / vx;
    if (!std::isfinite(ratio) || !(ratio > 0)) {
        return std::nullopt;
    }
    return ratio;
}

std::optional<double> DesignMidLevelRatio(const StudyDesign& design) {
    const double xLevel = (design.XMin + design.XMax) / 2;
    const double yLevel = design.TrueSlope * xLevel + design.TrueIntercept;
    return VarianceRatio(design.YVariance, design.XVariance, yLevel, xLevel);
}

} // namespace kvor
