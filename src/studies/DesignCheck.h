#pragma once

#include "engine/DesignLimits.h"
#include "platform/MessageKind.h"
#include "studies/DesignFocus.h"

#include <string>

namespace kvor {

struct PoolExtremes;
struct StudyDesign;
struct VarianceFunction;

struct DesignCheckResult {
    bool Passed = true;
    std::string Message;
    MessageKind Kind = MessageKind::Information;
    DesignFocus Focus = DesignFocus::None;
    int Code = 0; // variance-function code: 0, 1..12 (Y) or 101..112 (X)
};

// Checks a tab's design before a run: the X range, the sign of the target line, and the
// variance functions. Pure: the design and the pairs are left as they are.
DesignCheckResult CheckDesign(const StudyDesign& design, StudyTab tab, const PoolExtremes& imported,
                              char decimalSeparator = '.');

// The first check a variance function fails over a range; the values are the codes its
// messages are chosen by.
enum class VarianceFunctionCheck {
    Passed = 0,
    NoPositiveCoefficient = 1,
    NotPositive = 2,
    NegativeValuesAtLow = 3,
    NegativeValuesAtHigh = 4,
    NegativeValuesAtBothEnds = 5,
    NegativeValuesBetween = 6,
    TinyAtLow = 7,
    HugeAtLow = 8,
    TinyAtHigh = 9,
    HugeAtHigh = 10,
    OutOfRangeBetween = 11,
    RatioTooLarge = 12,
};

// Checks a variance function over [lo, hi]. Generated data also gets the checks against negative
// simulated values.
VarianceFunctionCheck CheckVarianceFunction(const VarianceFunction& f, double lo, double hi,
                                            bool generated);

// "(lo to hi)" with both ends in the shortest general number form, as messages show ranges.
std::string MessageRangeText(double lo, double hi, char decimalSeparator);

// True when the likely lower boundary t - 2.5 sqrt(V) of simulated values at target t stays
// above zero or below it by at most 2.5% of the largest target L.
bool CheckNeg(double t, double L, double V);

} // namespace kvor
