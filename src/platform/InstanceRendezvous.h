#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace kvor {

// Where the starts of one user meet: a start-up lock, the name of the running instance's local
// server, and who is at the other end of a connection. Only the user's own processes may reach
// either; everything else about the system stays behind this interface (a folder only the user
// can enter here, a pipe name of the user and session elsewhere).
class InstanceRendezvous {
public:
    virtual ~InstanceRendezvous() = default;

    // Readies the meeting place; false when there is no safe one (the program then starts on its
    // own, without looking for a running window).
    virtual bool Prepare() = 0;
    // Takes the start-up lock, waiting at most timeoutMs; false when it stays taken.
    virtual bool TryLock(int timeoutMs) = 0;
    virtual void Unlock() = 0;
    virtual bool IsLocked() const = 0;
    // The name a QLocalServer listens on.
    virtual QString ServerName() const = 0;
    // Removes whatever was left at the server name; called with the lock held when nobody
    // answered there.
    virtual void ClearServerName() = 0;
    // The process at the other end of a connected local socket runs as this user.
    virtual bool PeerIsOwnUser(qintptr socketDescriptor) const = 0;
};

// The rendezvous of the user running this process, as the system provides it.
std::unique_ptr<InstanceRendezvous> MakeInstanceRendezvous();

} // namespace kvor
