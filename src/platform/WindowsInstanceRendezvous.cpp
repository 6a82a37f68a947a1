#include "platform/WindowsInstanceRendezvous.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <memory>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace kvor {

namespace {

// The security identifier of the user a process runs as, as text; empty when unknown.
QString ProcessUserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto buffer = std::make_unique<unsigned char[]>(size > 0 ? size : 1);
    QString sid;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
        LPWSTR text = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid,
                                     &text)) {
            sid = QString::fromWCharArray(text);
            ::LocalFree(text);
        }
    }
    ::CloseHandle(token);
    return sid;
}

} // namespace

QString WindowsRendezvousName(const QString& userSid, unsigned session) {
    return QStringLiteral("KVOR-%1-%2").arg(userSid).arg(session);
}

WindowsInstanceRendezvous::WindowsInstanceRendezvous() = default;

WindowsInstanceRendezvous::~WindowsInstanceRendezvous() {
    Unlock();
    if (m_mutex != nullptr) {
        ::CloseHandle(m_mutex);
    }
}

bool WindowsInstanceRendezvous::Prepare() {
    if (m_mutex != nullptr) {
        return true;
    }
    const QString sid = ProcessUserSid(::GetCurrentProcess());
    DWORD session = 0;
    if (sid.isEmpty() || !::ProcessIdToSessionId(::GetCurrentProcessId(), &session)) {
        return false;
    }
    m_name = WindowsRendezvousName(sid, session);
    // Local\ is this session's namespace; the name still carries the user.
    const std::wstring mutexName = (QStringLiteral("Local\\") + m_name).toStdWString();
    m_mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    return m_mutex != nullptr;
}

bool WindowsInstanceRendezvous::TryLock(int timeoutMs) {
    if (m_locked) {
        return true;
    }
    const DWORD waited = ::WaitForSingleObject(m_mutex, static_cast<DWORD>(timeoutMs));
    // An abandoned mutex belonged to a start that died: it is ours now.
    m_locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return m_locked;
}

void WindowsInstanceRendezvous::Unlock() {
    if (m_locked) {
        ::ReleaseMutex(m_mutex);
        m_locked = false;
    }
}

QString WindowsInstanceRendezvous::ServerName() const {
    return m_name;
}

bool WindowsInstanceRendezvous::PeerIsOwnUser(qintptr socketDescriptor) const {
    const auto pipe = reinterpret_cast<HANDLE>(socketDescriptor);
    ULONG pid = 0;
    // Either end may ask: the client learns the server's process and the server the client's.
    if (!::GetNamedPipeServerProcessId(pipe, &pid) || pid == ::GetCurrentProcessId()) {
        if (!::GetNamedPipeClientProcessId(pipe, &pid)) {
            return false;
        }
    }
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return false;
    }
    const QString peer = ProcessUserSid(process);
    ::CloseHandle(process);
    return !peer.isEmpty() && peer == ProcessUserSid(::GetCurrentProcess());
}

std::unique_ptr<InstanceRendezvous> MakeInstanceRendezvous() {
    return std::make_unique<WindowsInstanceRendezvous>();
}

} // namespace kvor

#else

namespace kvor {

QString WindowsRendezvousName(const QString& userSid, unsigned session) {
    return QStringLiteral("KVOR-%1-%2").arg(userSid).arg(session);
}

} // namespace kvor

#endif
