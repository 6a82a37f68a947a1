// Peak memory of the built kvor-cli, as the system counts it for the child process.

#include "RealCli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true; // the sanitizers' own memory says nothing about the program's
#else
constexpr bool Sanitized = false;
#endif

constexpr long MiB = 1024; // ru_maxrss counts KiB

} // namespace

// Regression: every thread's workspace was made for 10000 pairs, and the Power run made a second
// set of them for each evaluation: 625 MB at 256 threads for N = 100, 1.2 GB for the Power run.
TEST(KvorCliMemory, TheDefaultDesignStaysSmallAtAnyThreadCount) {
    if (Sanitized) {
        GTEST_SKIP() << "peak memory is not measured under a sanitizer";
    }
    const realcli::Folder dir;
    for (const char* study : {"accuracy", "power"}) {
        for (const char* threads : {"1", "8", "256"}) {
            SCOPED_TRACE(std::string(study) + " on " + threads + " threads");
            const realcli::Run run =
                realcli::Start({study, "--seed", "5", "--threads", threads}, dir.Path);
            ASSERT_EQ(run.Status, 0) << run.Err;
            EXPECT_LE(run.PeakKiB, 50 * MiB);
        }
    }
}
