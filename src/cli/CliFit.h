#pragma once

#include "engine/AnalysisTypes.h"

#include <optional>
#include <string_view>

namespace kvor::cli {

// The names --analysis takes, in the order the usage text lists them.
inline constexpr std::pair<std::string_view, AnalysisKind> AnalysisNames[] = {
    {"ols", AnalysisKind::OLS},
    {"wls", AnalysisKind::WLS},
    {"deming", AnalysisKind::Deming},
    {"deming-ratio", AnalysisKind::DemingRatio},
    {"weighted-deming", AnalysisKind::WeightedDeming},
    {"passing-bablok", AnalysisKind::PassingBablok},
};

std::string_view AnalysisName(AnalysisKind kind);
std::optional<AnalysisKind> AnalysisNamed(std::string_view name);

// The one-line explanation of a failed fit.
std::string_view FailureText(AnalysisFailure failure);

} // namespace kvor::cli
