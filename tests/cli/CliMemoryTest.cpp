// Peak memory of the built kvor-cli, as the system counts it for the child process.

#include "RealCli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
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

namespace {

constexpr std::size_t FileBytes = std::size_t{64} << 20;

// Writes `pattern` over and over after `head` until the file holds FileBytes.
void WriteRepeated(const std::string& path, const std::string& head, const std::string& pattern) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) {
        block += pattern;
    }
    for (std::size_t written = head.size(); written < FileBytes; written += block.size()) {
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min(block.size(), FileBytes - written)));
    }
}

std::string PairLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        const int x = 1000 + (i * 7919) % 9000;
        lines += std::to_string(x) + ',' + std::to_string(x + (i * 104729) % 201 - 100) + '\n';
    }
    return lines;
}

} // namespace

// Regression: a file of 0xFF bytes was turned into UTF-8 in full beside its bytes, three bytes
// for each with a byte-order mark and two without: 2.6 GB and 1.7 GB for 500 MB.
TEST(KvorCliMemory, AnImportPeaksBelowOneAndAHalfTimesItsFilePlus100MB) {
    if (Sanitized) {
        GTEST_SKIP() << "peak memory is not measured under a sanitizer";
    }
    const realcli::Folder dir;
    struct Case {
        const char* Name;
        std::function<void(const std::string&)> Write;
        int Status;
    };
    const std::string pairs = PairLines(20000);
    const std::vector<Case> cases = {
        {"valid pairs", [&](const std::string& p) { WriteRepeated(p, "", pairs); }, 0},
        {"0xFF after a UTF-8 mark",
         [](const std::string& p) { WriteRepeated(p, "\xEF\xBB\xBF", "\xFF"); }, 5},
        {"0xFF", [](const std::string& p) { WriteRepeated(p, "", "\xFF"); }, 5},
        {"UTF-16 that widens",
         [](const std::string& p) { WriteRepeated(p, "\xFF\xFE", "\xFF\xFF"); }, 5},
        {"one number the size of the file",
         [&](const std::string& p) {
             const std::string tail = ",1\n" + PairLines(3000);
             WriteRepeated(p, "", "7");
             std::fstream(p, std::ios::binary | std::ios::in | std::ios::out)
                 .seekp(static_cast<std::streamoff>(FileBytes - tail.size()))
                 .write(tail.data(), static_cast<std::streamsize>(tail.size()));
         },
         0},
    };
    const long bound = static_cast<long>(FileBytes * 3 / 2 / 1024) + 100 * MiB;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir / "pairs.txt";
        c.Write(file);
        const realcli::Run run = realcli::Start(
            {"check", "--import", file, "--separator", "comma", "--n", "3"}, dir.Path);
        EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
        EXPECT_LE(run.PeakKiB, bound);
        std::filesystem::remove(file);
    }
}
