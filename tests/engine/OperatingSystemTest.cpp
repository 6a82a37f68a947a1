#include "engine/OperatingSystem.h"

#include "../TestFiles.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using kvor::testing::ReadBack;
using kvor::testing::TempFolder;

} // namespace

// Folder and file names in other scripts must survive the way from text to path and back.
TEST(OperatingSystem, Utf8NamesReachTheFileSystemUnchanged) {
    TempFolder folder;
    const std::string name = "J\xC3\xBCrgen \xC3\x9C"
                             "bung \xCE\xB1\xCE\xB2 \xE6\xB8\xAC";
    const fs::path sub = kvor::PathFromUtf8(kvor::Utf8FromPath(folder.Path) + "/" + name);
    fs::create_directories(sub);
    EXPECT_EQ(kvor::Utf8FromPath(sub.filename()), name);
    const fs::path file = sub / kvor::PathFromUtf8(name + ".csv");
    ASSERT_TRUE(kvor::WriteNewFile(file, "1,2\r\n"));
    std::string listed;
    for (const auto& entry : fs::directory_iterator(sub)) {
        listed += kvor::Utf8FromPath(entry.path().filename());
    }
    EXPECT_EQ(listed, name + ".csv");
    EXPECT_EQ(ReadBack(file), "1,2\r\n");
}

TEST(OperatingSystem, WriteNewFileWritesExactBytesAndRefusesAnExistingFile) {
    TempFolder folder;
    const fs::path file = folder.Path / "new.txt";
    const std::string bytes("a\tb\r\n\0z", 7);
    ASSERT_TRUE(kvor::WriteNewFile(file, bytes));
    EXPECT_EQ(ReadBack(file), bytes);
    EXPECT_FALSE(kvor::WriteNewFile(file, "other"));
    EXPECT_EQ(ReadBack(file), bytes) << "an existing file was touched";
    EXPECT_FALSE(kvor::WriteNewFile(folder.Path / "missing" / "x.txt", "x"));
}

TEST(OperatingSystem, ReplaceFileWithOverwritesTheTargetInOneStep) {
    TempFolder folder;
    const fs::path from = folder.Path / "from.tmp";
    const fs::path to = folder.Path / "to.txt";
    ASSERT_TRUE(kvor::WriteNewFile(to, "old"));
    ASSERT_TRUE(kvor::WriteNewFile(from, "new"));
    EXPECT_FALSE(kvor::ReplaceFileWith(from, to));
    EXPECT_EQ(ReadBack(to), "new");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(kvor::ReplaceFileWith(folder.Path / "gone.tmp", to)) << "a missing source";
    EXPECT_EQ(ReadBack(to), "new");
}

TEST(OperatingSystem, CanWriteFileAtAnExistingFileOrInAnExistingFolder) {
    TempFolder folder;
    const fs::path existing = folder.Path / "here.txt";
    ASSERT_TRUE(kvor::WriteNewFile(existing, "x"));
    EXPECT_TRUE(kvor::CanWriteFileAt(existing));
    EXPECT_TRUE(kvor::CanWriteFileAt(folder.Path / "new.txt"));
    EXPECT_FALSE(kvor::CanWriteFileAt(folder.Path / "missing" / "new.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path), fs::directory_iterator()), 1)
        << "the test left a file behind";
}

// The C library's mktime inverts a local broken-down time: the reference for every offset.
TEST(OperatingSystem, LocalTimeOfInvertsMktime) {
    for (const std::time_t t : {std::time_t{0}, std::time_t{86399}, std::time_t{951782400},
                                std::time_t{1719835200}, std::time(nullptr)}) {
        std::tm local = kvor::LocalTimeOf(t);
        EXPECT_GE(local.tm_hour, 0);
        EXPECT_LT(local.tm_hour, 24);
        EXPECT_EQ(std::mktime(&local), t) << t;
    }
}

TEST(OperatingSystem, Utf8ArgumentsSkipTheProgramName) {
    char program[] = "kvor-cli";
    char first[] = "--n";
    char second[] = "\xC3\xA4.csv";
    char* argv[] = {program, first, second, nullptr};
    EXPECT_EQ(kvor::Utf8Arguments(3, argv), (std::vector<std::string>{"--n", "\xC3\xA4.csv"}));
    EXPECT_TRUE(kvor::Utf8Arguments(1, argv).empty());
}
