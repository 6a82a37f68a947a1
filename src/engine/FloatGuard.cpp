#include "engine/FloatGuard.h"

#include "engine/FloatFlags.h"

#include <cfenv>

namespace kvor {

namespace {

constexpr int WatchedFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

} // namespace

FloatGuard::FloatGuard() {
    Reset();
}

bool FloatGuard::Failed() const {
    return RaisedFloatFlags(WatchedFlags) != 0;
}

void FloatGuard::Reset() {
    ClearFloatFlags(WatchedFlags);
}

} // namespace kvor
