#pragma once

#include <optional>

namespace kvor {

struct StudyDesign;
struct VarianceFunction;

// The error-variance ratio Var(Y error) / Var(X error) of two variance functions, the Y function
// taken at yLevel and the X function at xLevel. Nothing when either variance is at the floor
// (the function gives no positive variance there) or the ratio is not finite.
std::optional<double> VarianceRatio(const VarianceFunction& y, const VarianceFunction& x,
                                    double yLevel, double xLevel);

// The design's ratio at the middle of its range: X at (XMin + XMax) / 2, Y at the value the true
// (Ideal) line takes there.
std::optional<double> DesignMidLevelRatio(const StudyDesign& design);

} // namespace kvor
