#include "engine/FloatFlags.h"

#include <cfenv>

#if defined(__x86_64__) && defined(__GNUC__)
#define KVOR_X86_FLAGS 1
#include <cstdint>
#include <xmmintrin.h>
#endif

namespace kvor {

#ifdef KVOR_X86_FLAGS

namespace {

// The exception bits sit at the same places in the x87 status word, in MXCSR and in FE_*.
constexpr unsigned HardwareFlags = 0x3f;
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
              FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20);

unsigned X87Status() {
    std::uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}

// The x87 flags can only be changed through the whole environment, so this runs only when one
// of them has to change.
void ChangeX87Flags(unsigned clear, unsigned raise) {
    struct {
        std::uint16_t Control, Pad0, Status, Pad1;
        std::uint32_t Rest[5];
    } environment{};
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    environment.Status = static_cast<std::uint16_t>((environment.Status & ~clear) | raise);
    __asm__ volatile("fldenv %0" : : "m"(environment));
}

} // namespace

int RaisedFloatFlags(int flags) {
    const unsigned mask = static_cast<unsigned>(flags) & HardwareFlags;
    return static_cast<int>((X87Status() | _mm_getcsr()) & mask);
}

void ClearFloatFlags(int flags) {
    const unsigned mask = static_cast<unsigned>(flags) & HardwareFlags;
    if ((X87Status() & mask) != 0) {
        ChangeX87Flags(mask, 0);
    }
    const unsigned csr = _mm_getcsr();
    if ((csr & mask) != 0) {
        _mm_setcsr(csr & ~mask);
    }
}

void SetFloatFlags(int flags, int raised) {
    const unsigned mask = static_cast<unsigned>(flags) & HardwareFlags;
    ClearFloatFlags(flags);
    const unsigned wanted = static_cast<unsigned>(raised) & mask;
    if (wanted != 0) {
        _mm_setcsr(_mm_getcsr() | wanted);
    }
}

#else

int RaisedFloatFlags(int flags) {
    return std::fetestexcept(flags);
}

void ClearFloatFlags(int flags) {
    std::feclearexcept(flags);
}

void SetFloatFlags(int flags, int raised) {
    std::feclearexcept(flags);
    std::feraiseexcept(raised & flags);
}

#endif

} // namespace kvor
