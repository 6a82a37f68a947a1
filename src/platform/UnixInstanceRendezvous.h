#pragma once

#include "platform/InstanceRendezvous.h"

#include <QStringList>

#include <optional>

namespace kvor {

// What decides the private folder of a user, read once from the process (the user by its
// numeric id and the home folder from the password database, never from $USER or $HOME).
struct RendezvousInputs {
    QString RuntimeDir; // $XDG_RUNTIME_DIR, empty when unset
    QString TempDir;
    QString HomeDir;
    unsigned UserId = 0;

    static RendezvousInputs FromEnvironment();
};

// The folders tried in turn: "kvor" in the runtime folder, "kvor-<uid>" in the temporary
// folder, ".cache/kvor" in the home folder.
QStringList InstanceFolderCandidates(const RendezvousInputs& inputs);

// The first candidate that is, or can be made, a folder of the user's own with mode 0700; the
// runtime folder itself must be the user's with mode 0700. A candidate owned by anyone else, or
// a link, is passed over. Empty when none fits.
QString PrivateInstanceFolder(const RendezvousInputs& inputs);

// The user id of the process at the other end of a connected local socket.
std::optional<unsigned> PeerUserId(qintptr socketDescriptor);

// Lock file and socket in the private folder; the lock is a kernel file lock, so a lock file
// left by a process that ended never blocks a start.
class UnixInstanceRendezvous : public InstanceRendezvous {
public:
    explicit UnixInstanceRendezvous(RendezvousInputs inputs);
    ~UnixInstanceRendezvous() override;
    UnixInstanceRendezvous(const UnixInstanceRendezvous&) = delete;
    UnixInstanceRendezvous& operator=(const UnixInstanceRendezvous&) = delete;

    bool Prepare() override;
    bool TryLock(int timeoutMs) override;
    void Unlock() override;
    bool IsLocked() const override { return m_locked; }
    QString ServerName() const override;
    void ClearServerName() override;
    bool PeerIsOwnUser(qintptr socketDescriptor) const override;

    QString Folder() const { return m_folder; }
    QString LockPath() const;

private:
    bool OpenLockFile();

    RendezvousInputs m_inputs;
    QString m_folder;
    int m_lockFd = -1;
    bool m_locked = false;
};

} // namespace kvor
