#include "platform/UnixInstanceRendezvous.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kvor {

namespace {

const QString FolderName = QStringLiteral("kvor");
const QString LockName = QStringLiteral("kvor.lock");
const QString SocketName = QStringLiteral("kvor.socket");
constexpr mode_t PrivateMode = 0700;
constexpr mode_t LockMode = 0600;
constexpr int LockPollMs = 25;
// A socket name longer than sun_path cannot be listened on.
constexpr qsizetype MaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool IsPrivateFolder(const struct stat& st, unsigned uid) {
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 0777) == PrivateMode;
}

// The runtime folder may be reached through a link, but must be the user's and 0700.
bool RuntimeFolderUsable(const QString& path, unsigned uid) {
    struct stat st {};
    return QDir::isAbsolutePath(path) && ::stat(Native(path).constData(), &st) == 0 &&
           IsPrivateFolder(st, uid);
}

// Makes `path` a 0700 folder of the user's, or says it cannot; a link is never followed.
bool MakePrivateFolder(const QString& path, unsigned uid) {
    const QByteArray native = Native(path);
    if (::mkdir(native.constData(), PrivateMode) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid) {
        return false;
    }
    // A folder of the user's that a umask or an older run left open is closed again.
    if ((st.st_mode & 0777) != PrivateMode && ::chmod(native.constData(), PrivateMode) != 0) {
        return false;
    }
    return ::lstat(native.constData(), &st) == 0 && IsPrivateFolder(st, uid);
}

// Removes what sits at `path` without following it: a file, socket or link is unlinked, an
// empty folder removed.
void RemoveEntry(const QString& path) {
    const QByteArray native = Native(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        ::rmdir(native.constData());
    } else {
        ::unlink(native.constData());
    }
}

QString HomeOf(unsigned uid) {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(suggested > 0 ? suggested : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return QFile::decodeName(found->pw_dir);
}

} // namespace

RendezvousInputs RendezvousInputs::FromEnvironment() {
    RendezvousInputs inputs;
    inputs.UserId = ::geteuid();
    inputs.RuntimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    inputs.TempDir = QDir::tempPath();
    inputs.HomeDir = HomeOf(inputs.UserId);
    return inputs;
}

QStringList InstanceFolderCandidates(const RendezvousInputs& inputs) {
    QStringList candidates;
    if (!inputs.RuntimeDir.isEmpty()) {
        candidates << QDir::cleanPath(inputs.RuntimeDir + '/' + FolderName);
    }
    if (!inputs.TempDir.isEmpty()) {
        candidates << QDir::cleanPath(inputs.TempDir + '/' + FolderName + '-' +
                                      QString::number(inputs.UserId));
    }
    if (!inputs.HomeDir.isEmpty()) {
        candidates << QDir::cleanPath(inputs.HomeDir + QStringLiteral("/.cache/") + FolderName);
    }
    return candidates;
}

QString PrivateInstanceFolder(const RendezvousInputs& inputs) {
    const QStringList candidates = InstanceFolderCandidates(inputs);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString& folder = candidates[i];
        const bool inRuntime = i == 0 && !inputs.RuntimeDir.isEmpty();
        if (inRuntime && !RuntimeFolderUsable(inputs.RuntimeDir, inputs.UserId)) {
            continue;
        }
        if (Native(folder + '/' + SocketName).size() > MaxSocketPath) {
            continue;
        }
        if (folder.startsWith(QDir::cleanPath(inputs.HomeDir) + '/')) {
            // .cache may not exist yet; it is the user's own.
            ::mkdir(Native(QFileInfo(folder).path()).constData(), PrivateMode);
        }
        if (MakePrivateFolder(folder, inputs.UserId)) {
            return folder;
        }
    }
    return {};
}

std::optional<unsigned> PeerUserId(qintptr socketDescriptor) {
    const int fd = static_cast<int>(socketDescriptor);
#if defined(SO_PEERCRED)
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return std::nullopt;
    }
    return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0) {
        return std::nullopt;
    }
    return uid;
#endif
}

UnixInstanceRendezvous::UnixInstanceRendezvous(RendezvousInputs inputs)
    : m_inputs(std::move(inputs)) {}

UnixInstanceRendezvous::~UnixInstanceRendezvous() {
    Unlock();
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

QString UnixInstanceRendezvous::LockPath() const {
    return m_folder.isEmpty() ? QString() : m_folder + '/' + LockName;
}

QString UnixInstanceRendezvous::ServerName() const {
    return m_folder.isEmpty() ? QString() : m_folder + '/' + SocketName;
}

bool UnixInstanceRendezvous::Prepare() {
    if (m_lockFd >= 0) {
        return true;
    }
    m_folder = PrivateInstanceFolder(m_inputs);
    return !m_folder.isEmpty() && OpenLockFile();
}

bool UnixInstanceRendezvous::OpenLockFile() {
    const QString path = LockPath();
    // Something other than a plain file of the user's at the lock's name is cleared once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(Native(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, LockMode);
        if (fd >= 0) {
            struct stat st {};
            // The lock says nothing: whatever an older program wrote into it goes.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == m_inputs.UserId &&
                ::fchmod(fd, LockMode) == 0 && ::ftruncate(fd, 0) == 0) {
                m_lockFd = fd;
                return true;
            }
            ::close(fd);
        }
        RemoveEntry(path);
    }
    return false;
}

bool UnixInstanceRendezvous::TryLock(int timeoutMs) {
    if (m_locked) {
        return true;
    }
    if (m_lockFd < 0) {
        return false;
    }
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, LockPollMs)));
    }
}

void UnixInstanceRendezvous::Unlock() {
    if (m_locked) {
        ::flock(m_lockFd, LOCK_UN);
        m_locked = false;
    }
}

void UnixInstanceRendezvous::ClearServerName() {
    if (!m_folder.isEmpty()) {
        RemoveEntry(ServerName());
    }
}

bool UnixInstanceRendezvous::PeerIsOwnUser(qintptr socketDescriptor) const {
    const std::optional<unsigned> peer = PeerUserId(socketDescriptor);
    return peer.has_value() && *peer == m_inputs.UserId;
}

std::unique_ptr<InstanceRendezvous> MakeInstanceRendezvous() {
    return std::make_unique<UnixInstanceRendezvous>(RendezvousInputs::FromEnvironment());
}

} // namespace kvor
