#pragma once

#include "engine/RegressionOutcome.h"
#include "engine/StudyDesign.h"

#include <string>
#include <string_view>

namespace kvor {

// The information message shown when the fit of data set number `setNumber` returned
// `failCode` (DegenerateSpread or FloatingPointFailure); it ends with the offer to export the set's
// pairs.
std::string FailedSetMessage(RegressionType regression, FailCode failCode, int setNumber);

// A failure message without the offer to export the pairs that ends it (and the two carriage
// returns before the offer), for reports that cannot ask; other messages are returned whole.
std::string WithoutExportOffer(std::string_view message);

} // namespace kvor
