#include "engine/FloatFlags.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace {

// Volatile keeps the compiler from folding the faulting operations away.
volatile double Zero = 0.0;
volatile double Huge = std::numeric_limits<double>::max();
volatile long double ZeroL = 0.0L;
volatile long double HugeL = std::numeric_limits<long double>::max();

constexpr int Watched = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

// Each fault once in double arithmetic (SSE) and once in long double (x87): the two units keep
// their own flags and both must be seen and cleared.
struct Fault {
    const char* Name;
    int Flag;
    void (*Raise)();
};

const Fault Faults[] = {
    {"double divide by zero", FE_DIVBYZERO,
     [] {
         volatile double r = 1.0 / Zero;
         (void)r;
     }},
    {"double overflow", FE_OVERFLOW,
     [] {
         volatile double r = Huge * 4.0;
         (void)r;
     }},
    {"double invalid", FE_INVALID,
     [] {
         volatile double r = Zero / Zero;
         (void)r;
     }},
    {"long double divide by zero", FE_DIVBYZERO,
     [] {
         volatile long double r = 1.0L / ZeroL;
         (void)r;
     }},
    {"long double overflow", FE_OVERFLOW,
     [] {
         volatile long double r = HugeL * 4.0L;
         (void)r;
     }},
    {"long double invalid", FE_INVALID,
     [] {
         volatile long double r = ZeroL / ZeroL;
         (void)r;
     }},
};

} // namespace

// The C library's own test is the reference for what is raised.
TEST(FloatFlags, AgreesWithTheCLibraryAndClearsBothUnits) {
    for (const Fault& fault : Faults) {
        SCOPED_TRACE(fault.Name);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(kvor::RaisedFloatFlags(Watched), 0);
        fault.Raise();
        ASSERT_EQ(std::fetestexcept(Watched), fault.Flag);
        EXPECT_EQ(kvor::RaisedFloatFlags(Watched), fault.Flag);
        EXPECT_EQ(kvor::RaisedFloatFlags(Watched & ~fault.Flag), 0);

        kvor::ClearFloatFlags(Watched & ~fault.Flag);
        EXPECT_EQ(std::fetestexcept(Watched), fault.Flag) << "clearing others cleared it";
        kvor::ClearFloatFlags(fault.Flag);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & Watched), 0);
        EXPECT_EQ(kvor::RaisedFloatFlags(Watched), 0);
    }
}

TEST(FloatFlags, SetLeavesExactlyTheGivenFlagsAndSparesOthers) {
    const struct {
        int Before;
        int Wanted;
    } cases[] = {
        {0, FE_OVERFLOW},
        {FE_INVALID, 0},
        {FE_DIVBYZERO, FE_INVALID | FE_OVERFLOW},
        {Watched, FE_DIVBYZERO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.Before << " wanted " << c.Wanted);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(c.Before | FE_INEXACT);
        Faults[3].Raise(); // an x87 flag too, which Set must clear as well
        kvor::SetFloatFlags(Watched, c.Wanted);
        EXPECT_EQ(std::fetestexcept(Watched), c.Wanted);
        EXPECT_EQ(kvor::RaisedFloatFlags(Watched), c.Wanted);
        EXPECT_TRUE(std::fetestexcept(FE_INEXACT)) << "a flag outside the mask was touched";
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}
