#pragma once

#include "platform/InstanceRendezvous.h"

#include <QString>

namespace kvor {

// The names of one user's meeting place in one login session: the user's security identifier
// keeps other users out of it, the session number keeps a user's sessions (fast user switching,
// remote desktop) apart.
QString WindowsRendezvousName(const QString& userSid, unsigned session);

// A start-up mutex in the session's own namespace and a named pipe whose name carries the user
// and the session; the pipe's access list admits only the user (QLocalServer::UserAccessOption),
// and the other end's process must run as the same user.
class WindowsInstanceRendezvous : public InstanceRendezvous {
public:
    WindowsInstanceRendezvous();
    ~WindowsInstanceRendezvous() override;
    WindowsInstanceRendezvous(const WindowsInstanceRendezvous&) = delete;
    WindowsInstanceRendezvous& operator=(const WindowsInstanceRendezvous&) = delete;

    bool Prepare() override;
    bool TryLock(int timeoutMs) override;
    void Unlock() override;
    bool IsLocked() const override { return m_locked; }
    QString ServerName() const override;
    void ClearServerName() override {} // a pipe ends with the process that made it
    bool PeerIsOwnUser(qintptr socketDescriptor) const override;

private:
    QString m_name;
    void* m_mutex = nullptr;
    bool m_locked = false;
};

} // namespace kvor
