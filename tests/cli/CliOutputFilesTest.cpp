// Every file the built kvor-cli writes, run as a user runs it.

#include "RealCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using realcli::Folder;
using realcli::ReadBack;

// 3000 pairs whose sequential set 17 of 3 pairs has one X only, so that it fails.
void WriteFailingPool(const fs::path& path) {
    std::ofstream pairs(path, std::ios::binary);
    for (int i = 0; i < 3000; ++i) {
        const int x = (i >= 48 && i < 51) ? 425 : 100 + (i % 3) * 300 + (i % 7) * 5;
        pairs << x << ',' << x + (i % 5 - 2) * 2 << "\r\n";
    }
}

struct OutputCase {
    const char* Option;
    std::vector<std::string> Args; // the option and its file come last
    int Status;                    // when the file is written
};

std::vector<OutputCase> EveryOutput(const Folder& dir) {
    return {
        {"--dump-sets", {"accuracy", "--n", "3", "--fixed-seed"}, 0},
        {"--dump-fits", {"accuracy", "--n", "3", "--fixed-seed"}, 0},
        {"--export-failed",
         {"accuracy", "--import", dir / "bad.csv", "--separator", "comma", "--sampling",
          "sequential", "--n", "3"},
         3},
        {"--dump-vis", {"visualise", "--vis-n", "5", "--vis-sets", "10", "--seed", "1"}, 0},
        {"--dump-outlines", {"visualise", "--vis-n", "5", "--vis-sets", "10", "--seed", "1"}, 0},
        {"--plot-out", {"vfcheck", "--plot", "variance", "--plot-format", "png"}, 0},
    };
}

realcli::Run RunWithOutput(const OutputCase& c, const std::string& file, const Folder& dir) {
    std::vector<std::string> args = c.Args;
    args.push_back(c.Option);
    args.push_back(file);
    return realcli::Start(args, dir.Path);
}

} // namespace

// Regression: only the two dumps kept a private file private; the other outputs replaced a
// device node or a FIFO with a regular file, and every output reported success on a full disk.
TEST(KvorCliOutputs, EveryOutputKeepsPermissionsWritesDevicesInPlaceAndReportsAFullDisk) {
    const Folder dir;
    WriteFailingPool(dir.Path / "bad.csv");
    const bool devices = ::mknod((dir / "probe").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const OutputCase& c : EveryOutput(dir)) {
        SCOPED_TRACE(c.Option);

        const std::string priv = dir / "private";
        std::ofstream(priv) << "old";
        fs::permissions(priv, fs::perms::owner_read | fs::perms::owner_write);
        realcli::Run run = RunWithOutput(c, priv, dir);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(fs::status(priv).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_GT(fs::file_size(priv), 3u);
        fs::remove(priv);

        const std::string fifo = dir / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        realcli::FifoReader reader(fifo);
        run = RunWithOutput(c, fifo, dir);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_FALSE(reader.Stop().empty());
        EXPECT_TRUE(fs::is_fifo(fifo));
        fs::remove(fifo);

        if (devices) {
            const std::string device = dir / "device";
            ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            run = RunWithOutput(c, device, dir);
            EXPECT_EQ(run.Status, c.Status) << run.Err;
            EXPECT_TRUE(fs::is_character_file(device));
            fs::remove(device);
        }

        run = RunWithOutput(c, "/dev/full", dir);
        EXPECT_NE(run.Status, 0);
        EXPECT_NE(run.Err.find("'/dev/full'"), std::string::npos) << run.Err;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    if (!devices) {
        std::cout << "device nodes need root: their rows were left out\n";
    }
    fs::remove(dir.Path / "probe");
    // Nothing but the pool is left: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
}

// Regression: the dump was written straight to its name, so a killed run left half a file where
// the earlier dump had been.
TEST(KvorCliOutputs, AKilledRunLeavesTheEarlierDumpWhole) {
    const Folder dir;
    const fs::path dump = dir.Path / "sets.tsv";
    std::ofstream(dump) << "earlier dump\n";
    const auto writtenSoFar = [&] {
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path)) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(entry.path(), ec);
            bytes = std::max(bytes, ec ? 0 : size);
        }
        return bytes;
    };
    bool killed = false;
    const realcli::Run run =
        realcli::Start({"accuracy", "--n", "5000", "--sets", "10000", "--dump-sets", dump.string()},
                       dir.Path, [&](pid_t pid) {
                           if (writtenSoFar() < (std::uintmax_t{4} << 20)) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               return true;
                           }
                           killed = ::kill(pid, SIGKILL) == 0;
                           return false;
                       });
    ASSERT_TRUE(killed);
    EXPECT_EQ(run.Signal, SIGKILL);
    EXPECT_EQ(ReadBack(dump), "earlier dump\n");
}

// Regression: an output on the --import file replaced the data, and two outputs on one file
// interleaved; both are refused before anything runs.
TEST(KvorCliOutputs, CollisionsAndUnwritablePicturesAreRefusedBeforeTheRun) {
    const Folder dir;
    WriteFailingPool(dir.Path / "pool.csv");
    const std::string pool = ReadBack(dir.Path / "pool.csv");
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Says;
    };
    const Case cases[] = {
        {"dump on the input",
         {"accuracy", "--import", dir / "pool.csv", "--separator", "comma", "--n", "3",
          "--dump-sets", dir / "pool.csv"},
         "is the --import file"},
        {"both dumps on one file",
         {"accuracy", "--n", "3", "--dump-sets", "x.tsv", "--dump-fits", dir / "x.tsv"},
         "is the same file as --dump-sets"},
        {"picture on a dump",
         {"visualise", "--vis-n", "5", "--vis-sets", "10", "--dump-vis", "v.png", "--plot",
          "intervals", "--plot-out", "v.png"},
         "is the same file as --dump-vis"},
        {"picture in a missing folder",
         {"visualise", "--vis-n", "5", "--vis-sets", "10", "--plot", "intervals", "--plot-out",
          dir / "gone/v.png"},
         "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const realcli::Run run = realcli::Start(c.Args, dir.Path);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    }
    EXPECT_EQ(ReadBack(dir.Path / "pool.csv"), pool);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
}

// Regression: on a full file system the dump was cut short and the run still ended with 0.
TEST(KvorCliOutputs, AFullFileSystemFailsTheRunAndKeepsTheEarlierDump) {
    const Folder dir;
    const fs::path mount = dir.Path / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs (" << std::strerror(errno) << "); needs root";
    }
    const fs::path dump = mount / "sets.tsv";
    std::ofstream(dump) << std::string(20000, 'e');
    const realcli::Run run =
        realcli::Start({"accuracy", "--n", "100", "--dump-sets", dump.string()}, dir.Path);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(std::string("'") + dump.string() + "'"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBack(dump), std::string(20000, 'e'));
    EXPECT_EQ(std::distance(fs::directory_iterator(mount), fs::directory_iterator()), 1);
    ::umount2(mount.c_str(), MNT_DETACH);
}
