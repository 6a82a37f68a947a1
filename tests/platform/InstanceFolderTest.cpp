#include "RendezvousFolders.h"
#include "platform/SingleInstance.h"
#include "platform/UnixInstanceRendezvous.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kvor::RendezvousInputs;

void WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    file.setPermissions(permissions);
}

struct stat Lstat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

void Chmod(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QString TempFolderOf(const RendezvousFolders& f) {
    return f.Temp() + "/kvor-" + QString::number(::geteuid());
}

QString HomeFolderOf(const RendezvousFolders& f) {
    return f.Home() + "/.cache/kvor";
}

struct FolderCase {
    const char* situation;
    std::function<void(RendezvousFolders&, RendezvousInputs&)> arrange;
    std::function<QString(const RendezvousFolders&)> expected;
};

TEST(PrivateInstanceFolder, IsAlwaysAFolderOfTheUsersOwnThatNobodyElseMayEnter) {
    const QString outside = QDir::tempPath();
    const std::vector<FolderCase> cases = {
        {"a private runtime folder", [](auto&, auto&) {},
         [](const auto& f) { return f.RuntimeFolder(); }},
        {"no runtime folder", [](auto&, auto& in) { in.RuntimeDir.clear(); }, TempFolderOf},
        {"the runtime folder is a file",
         [](auto& f, auto& in) {
             in.RuntimeDir = f.Runtime() + "/file";
             WriteFile(in.RuntimeDir, "x", QFile::ReadOwner | QFile::WriteOwner);
         },
         TempFolderOf},
        {"the runtime folder is open to others", [](auto& f, auto&) { Chmod(f.Runtime(), 0755); },
         TempFolderOf},
        {"the runtime folder cannot be written", [](auto& f, auto&) { Chmod(f.Runtime(), 0500); },
         TempFolderOf},
        {"the runtime folder is a relative name", [](auto&, auto& in) { in.RuntimeDir = "run"; },
         TempFolderOf},
        {"kvor in the runtime folder was left open",
         [](auto& f, auto&) {
             ASSERT_TRUE(QDir().mkdir(f.RuntimeFolder()));
             Chmod(f.RuntimeFolder(), 0777);
         },
         [](const auto& f) { return f.RuntimeFolder(); }},
        {"the temporary folder's entry is a link to another folder",
         [](auto& f, auto& in) {
             in.RuntimeDir.clear();
             ASSERT_TRUE(QDir().mkdir(f.Temp() + "/elsewhere"));
             ASSERT_TRUE(QFile::link(f.Temp() + "/elsewhere", TempFolderOf(f)));
         },
         HomeFolderOf},
        {"the temporary folder's entry is a plain file",
         [](auto& f, auto& in) {
             in.RuntimeDir.clear();
             WriteFile(TempFolderOf(f), "", QFile::ReadOwner | QFile::WriteOwner);
         },
         HomeFolderOf},
        {"the temporary folder's entry is the user's but open",
         [](auto& f, auto& in) {
             in.RuntimeDir.clear();
             ASSERT_TRUE(QDir().mkdir(TempFolderOf(f)));
             Chmod(TempFolderOf(f), 0755);
         },
         TempFolderOf},
        {"socket names there would be too long",
         [](auto& f, auto& in) {
             in.RuntimeDir.clear();
             in.TempDir = f.Temp() + "/" + QString(120, 'd');
             ASSERT_TRUE(QDir().mkpath(in.TempDir));
         },
         HomeFolderOf},
        {"no place at all",
         [](auto& f, auto& in) {
             in.RuntimeDir.clear();
             in.TempDir = f.Temp() + "/file";
             WriteFile(in.TempDir, "", QFile::ReadOwner | QFile::WriteOwner);
             in.HomeDir.clear();
         },
         [](const auto&) { return QString(); }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.situation);
        RendezvousFolders folders;
        RendezvousInputs inputs = folders.Inputs();
        c.arrange(folders, inputs);
        const QString chosen = kvor::PrivateInstanceFolder(inputs);
        EXPECT_EQ(chosen, c.expected(folders));
        if (!chosen.isEmpty()) {
            const struct stat st = Lstat(chosen);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        Chmod(folders.Runtime(), 0700); // so that the temporary folder can be removed
    }
}

TEST(PrivateInstanceFolder, NeverUsesAFolderOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder to another user needs root";
    }
    constexpr uid_t nobody = 65534;
    RendezvousFolders folders;
    // Another user made kvor in the runtime folder and kvor-<uid> in the temporary folder first.
    for (const QString& taken : {folders.RuntimeFolder(), TempFolderOf(folders)}) {
        ASSERT_TRUE(QDir().mkdir(taken));
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), nobody, nobody), 0);
    }
    EXPECT_EQ(kvor::PrivateInstanceFolder(folders.Inputs()), HomeFolderOf(folders));
    // The runtime folder itself belongs to someone else (an inherited $XDG_RUNTIME_DIR).
    RendezvousFolders inherited;
    ASSERT_EQ(::chown(QFile::encodeName(inherited.Runtime()).constData(), nobody, nobody), 0);
    EXPECT_EQ(kvor::PrivateInstanceFolder(inherited.Inputs()), TempFolderOf(inherited));
}

TEST(InstanceFolderCandidates, TwoUsersNeverShareAFolder) {
    // The second user came in with su and inherited the first user's runtime folder.
    RendezvousFolders folders;
    RendezvousInputs first = folders.Inputs();
    RendezvousInputs second = first;
    second.UserId = first.UserId + 4242;
    second.HomeDir = folders.Home() + "/second";
    const QString own = kvor::PrivateInstanceFolder(first);
    ASSERT_FALSE(own.isEmpty());
    const QString others = kvor::PrivateInstanceFolder(second);
    EXPECT_NE(others, own);
    EXPECT_FALSE(kvor::InstanceFolderCandidates(second).contains(TempFolderOf(folders)));
}

TEST(RendezvousInputs, TheUserIsTheProcessOwnerWhateverTheEnvironmentSays) {
    const QByteArray savedUser = qgetenv("USER");
    const QByteArray savedHome = qgetenv("HOME");
    const RendezvousInputs own = RendezvousInputs::FromEnvironment();
    qputenv("USER", "someone-else");
    qputenv("HOME", "/nonexistent");
    const RendezvousInputs borrowed = RendezvousInputs::FromEnvironment();
    qunsetenv("USER");
    qunsetenv("HOME");
    const RendezvousInputs missing = RendezvousInputs::FromEnvironment();
    qputenv("USER", savedUser);
    qputenv("HOME", savedHome);
    EXPECT_EQ(own.UserId, ::geteuid());
    for (const RendezvousInputs& other : {borrowed, missing}) {
        EXPECT_EQ(other.UserId, own.UserId);
        EXPECT_EQ(other.HomeDir, own.HomeDir);
    }
}

// Whatever an earlier run or another program left at the lock's name, the start goes on at once
// and the lock ends up an empty file of the user's that only the user may read.
TEST(StartupLock, WhatWasLeftAtTheLockNeverBlocksAStart) {
    struct LockCase {
        const char* left;
        std::function<void(const QString& lock, const QString& outside)> arrange;
    };
    const std::vector<LockCase> cases = {
        {"an empty file open to everyone",
         [](const QString& lock, const QString&) {
             WriteFile(lock, "", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         }},
        {"the details of a process that ended",
         [](const QString& lock, const QString&) {
             WriteFile(lock, "999999\nkvor\nsomehost\n0123456789abcdef\n",
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
         }},
        {"a link to a file elsewhere",
         [](const QString& lock, const QString& outside) {
             ASSERT_TRUE(QFile::link(outside, lock));
         }},
        {"an empty folder",
         [](const QString& lock, const QString&) { ASSERT_TRUE(QDir().mkdir(lock)); }},
        {"a named pipe",
         [](const QString& lock, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
         }},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.left);
        RendezvousFolders folders;
        const QString outside = folders.Temp() + "/precious";
        WriteFile(outside, "keep me", QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QDir().mkdir(folders.RuntimeFolder()));
        const QString lock = folders.RuntimeFolder() + "/kvor.lock";
        c.arrange(lock, outside);

        auto rendezvous = std::make_unique<kvor::UnixInstanceRendezvous>(folders.Inputs());
        kvor::SingleInstance instance("KVOR 8.0", std::move(rendezvous));
        EXPECT_EQ(instance.Start(200), kvor::SingleInstance::StartResult::First);
        const struct stat st = Lstat(lock);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_size, 0);
        QFile precious(outside);
        ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
        EXPECT_EQ(precious.readAll(), "keep me");
    }
}

TEST(PeerUserId, NamesTheUserAtBothEndsOfARealConnection) {
    RendezvousFolders folders;
    QLocalServer server;
    ASSERT_TRUE(server.listen(folders.Runtime() + "/peer.socket"));
    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    ASSERT_TRUE(client.waitForConnected(2000));
    ASSERT_TRUE(server.waitForNewConnection(2000));
    QLocalSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(kvor::PeerUserId(client.socketDescriptor()), ::geteuid());
    EXPECT_EQ(kvor::PeerUserId(accepted->socketDescriptor()), ::geteuid());
    EXPECT_EQ(kvor::PeerUserId(-1), std::nullopt);
}

} // namespace
