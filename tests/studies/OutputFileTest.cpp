#include "studies/OutputFile.h"

#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kvor::NamedFile;
using kvor::OutputFile;

using kvor::testing::ReadBack;
using kvor::testing::TempFolder;

void Make(const fs::path& path, const std::string& text, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

fs::perms PermsOf(const fs::path& path) {
    return fs::status(path).permissions();
}

kvor::FileWriteResult WriteThrough(const fs::path& path, const std::string& text) {
    OutputFile file(path);
    // In pieces larger and smaller than the buffer.
    file.Write(text.substr(0, 10));
    file.Write(text.substr(10));
    return file.Commit();
}

} // namespace

TEST(OutputFile, ReplacesRegularFilesKeepingTheirPermissionsAndLinks) {
    TempFolder dir;
    const std::string text = "set\tx\n" + std::string(200000, 'y') + "\n";

    // A new file.
    ASSERT_TRUE(WriteThrough(dir / "new.tsv", text).Ok);
    EXPECT_EQ(ReadBack(dir / "new.tsv"), text);

    // A private file stays private.
    Make(dir / "private.tsv", "old", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteThrough(dir / "private.tsv", text).Ok);
    EXPECT_EQ(ReadBack(dir / "private.tsv"), text);
    EXPECT_EQ(PermsOf(dir / "private.tsv"), fs::perms::owner_read | fs::perms::owner_write);

    // A link is followed: the file it leads to changes, the link stays a link.
    fs::create_directories(dir.Path / "real");
    Make(dir / "real/data.tsv", "old", fs::perms::owner_all | fs::perms::group_read);
    fs::create_symlink("real/data.tsv", dir.Path / "link.tsv");
    ASSERT_TRUE(WriteThrough(dir / "link.tsv", text).Ok);
    EXPECT_TRUE(fs::is_symlink(dir.Path / "link.tsv"));
    EXPECT_EQ(ReadBack(dir / "real/data.tsv"), text);
    EXPECT_EQ(PermsOf(dir / "real/data.tsv"), fs::perms::owner_all | fs::perms::group_read);

    // The longest name a folder takes still gets its temporary sibling.
    const std::string longest(255, 'n');
    ASSERT_TRUE(WriteThrough(dir / longest, text).Ok);
    ASSERT_TRUE(WriteThrough(dir / longest, text + "again").Ok);
    EXPECT_EQ(ReadBack(dir / longest), text + "again");

    // No temporary file is left behind.
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"link.tsv", "new.tsv", longest, "private.tsv", "real"}));
}

TEST(OutputFile, WritesAFifoInPlace) {
    TempFolder dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = std::string(300000, 'f') + "\n";
    std::string received;
    std::thread reader([&] { received = ReadBack(fifo); });
    const kvor::FileWriteResult written = WriteThrough(fifo, text);
    reader.join();
    EXPECT_TRUE(written.Ok) << written.Error;
    EXPECT_EQ(received, text);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"pipe"});
}

TEST(OutputFile, WritesADeviceInPlace) {
    TempFolder dir;
    const fs::path device = dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno)
                     << "); needs root";
    }
    EXPECT_TRUE(WriteThrough(device, "anything at all").Ok);
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"null"});
}

TEST(OutputFile, ErrorsNameTheFileAndKeepWhatWasThere) {
    TempFolder dir;
    struct Case {
        const char* Name;
        std::string Path;
        std::string Says;
    };
    fs::create_directories(dir.Path / "folder");
    const Case cases[] = {
        {"full device", "/dev/full", std::string("'/dev/full': ") + std::strerror(ENOSPC)},
        {"missing folder", dir / "gone/out.tsv", std::string("'") + dir / "gone/out.tsv" + "'"},
        {"a folder", dir / "folder", std::string("'") + dir / "folder" + "' is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const kvor::FileWriteResult written = WriteThrough(c.Path, std::string(100000, 'x'));
        EXPECT_FALSE(written.Ok);
        EXPECT_NE(written.Error.find(c.Says), std::string::npos) << written.Error;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"});
}

TEST(OutputFile, AFullFileSystemKeepsTheEarlierFile) {
    TempFolder dir;
    const fs::path mount = dir.Path / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs (" << std::strerror(errno) << "); needs root";
    }
    const fs::path target = mount / "dump.tsv";
    Make(target, "earlier dump\n", fs::perms::owner_read | fs::perms::owner_write);
    const kvor::FileWriteResult written = WriteThrough(target, std::string(1 << 20, 'z'));
    EXPECT_FALSE(written.Ok);
    EXPECT_NE(written.Error.find(std::string("'") + target.string() + "'"), std::string::npos)
        << written.Error;
    EXPECT_EQ(ReadBack(target), "earlier dump\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(mount), fs::directory_iterator()), 1);
    ::umount2(mount.c_str(), MNT_DETACH);
}

TEST(OutputFile, UncommittedFileLeavesTheTargetAlone) {
    TempFolder dir;
    Make(dir / "kept.tsv", "kept", fs::perms::owner_read | fs::perms::owner_write);
    {
        OutputFile file(dir / "kept.tsv");
        file.Write(std::string(200000, 'n'));
    }
    EXPECT_EQ(ReadBack(dir / "kept.tsv"), "kept");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.tsv"});
}

TEST(RefuseOutputs, TwoOutputsOnOneFileOrAnOutputOnAnInputAreRefused) {
    TempFolder dir;
    Make(dir / "data.csv", "1,2\n", fs::perms::owner_read | fs::perms::owner_write);
    Make(dir / "old.tsv", "old", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(dir.Path / "old.tsv", dir.Path / "hard.tsv");
    fs::create_symlink("data.csv", dir.Path / "data-link.csv");
    fs::create_directories(dir.Path / "folder");
    const std::vector<NamedFile> input{{"--import", dir / "data.csv"}};
    struct Case {
        const char* Name;
        std::vector<NamedFile> Outputs;
        std::string Refusal; // empty: accepted
    };
    const Case cases[] = {
        {"distinct new files", {{"--a", dir / "a.tsv"}, {"--b", dir / "b.tsv"}}, ""},
        {"a relative and an absolute name",
         {{"--a", dir / "a.tsv"}, {"--b", fs::relative(dir.Path / "a.tsv").string()}},
         "--b: '" + fs::relative(dir.Path / "a.tsv").string() + "' is the same file as --a"},
        {"one new file twice",
         {{"--a", dir / "a.tsv"}, {"--b", dir / "./a.tsv"}},
         "--b: '" + dir / "./a.tsv" + "' is the same file as --a '" + dir / "a.tsv" + "'"},
        {"an existing file and its hard link",
         {{"--a", dir / "old.tsv"}, {"--b", dir / "hard.tsv"}},
         "--b: '" + dir / "hard.tsv" + "' is the same file as --a"},
        {"the input",
         {{"--a", dir / "data.csv"}},
         "--a: '" + dir / "data.csv" + "' is the --import file"},
        {"a link to the input",
         {{"--a", dir / "data-link.csv"}},
         "--a: '" + dir / "data-link.csv" + "' is the --import file"},
        {"standard output and error", {{"--a", "/dev/stdout"}, {"--b", "/dev/stderr"}}, ""},
        {"standard output twice",
         {{"--a", "/dev/stdout"}, {"--b", "/dev/fd/1"}},
         "--b: '/dev/fd/1' is the same file as --a '/dev/stdout'"},
        {"a folder", {{"--a", dir / "folder"}}, "--a: '" + dir / "folder" + "' is a folder"},
        {"a missing folder",
         {{"--a", dir / "gone/x.tsv"}},
         "--a: the folder of '" + dir / "gone/x.tsv" + "' does not exist"},
        {"no name", {{"--a", ""}}, "--a: no file name given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<std::string> refusal = kvor::RefuseOutputs(c.Outputs, input);
        if (c.Refusal.empty()) {
            EXPECT_FALSE(refusal.has_value()) << *refusal;
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->rfind(c.Refusal, 0), 0u) << *refusal;
        }
    }
    // Nothing was created or changed.
    EXPECT_EQ(ReadBack(dir / "data.csv"), "1,2\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data-link.csv", "data.csv", "folder",
                                                     "hard.tsv", "old.tsv"}));
}
