#pragma once

#include "platform/UnixInstanceRendezvous.h"

#include <QTemporaryDir>

#include <unistd.h>

// A runtime, a temporary and a home folder of the test's own, so that nothing touches the
// user's real ones.
class RendezvousFolders {
public:
    kvor::RendezvousInputs Inputs() const {
        return {m_runtime.path(), m_temp.path(), m_home.path(), ::geteuid()};
    }
    QString Runtime() const { return m_runtime.path(); }
    QString Temp() const { return m_temp.path(); }
    QString Home() const { return m_home.path(); }
    // Where the lock and the socket go while the runtime folder is usable.
    QString RuntimeFolder() const { return m_runtime.path() + "/kvor"; }

private:
    QTemporaryDir m_runtime; // mkdtemp makes it 0700
    QTemporaryDir m_temp;
    QTemporaryDir m_home;
};
