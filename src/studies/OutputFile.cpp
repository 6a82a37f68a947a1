#include "studies/OutputFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kvor {

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinks = 40;
constexpr std::size_t BufferBytes = std::size_t{1} << 16;
constexpr int TemporaryAttempts = 100;

enum class TargetKind { New, Regular, InPlace, Descriptor, Folder, Failed };

// Where a path leads once its links are followed.
struct Target {
    TargetKind Kind = TargetKind::Failed;
    fs::path Path;
    struct stat Status {};
    int Descriptor = -1;
    int Error = 0;
};

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a descriptor the process already
// holds: opening them again would start at the beginning of whatever the descriptor writes to.
std::optional<int> DescriptorNamedBy(const fs::path& path) {
    const std::string p = path.lexically_normal().string();
    if (p == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (p == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!p.starts_with(prefix)) {
            continue;
        }
        int fd = -1;
        const char* first = p.data() + prefix.size();
        const char* last = p.data() + p.size();
        const auto [end, ec] = std::from_chars(first, last, fd);
        if (ec == std::errc() && end == last && first != last) {
            return fd;
        }
    }
    return std::nullopt;
}

Target Resolve(const fs::path& given) {
    fs::path p = given;
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        Target t;
        t.Path = p;
        if (const std::optional<int> fd = DescriptorNamedBy(p)) {
            t.Kind = TargetKind::Descriptor;
            t.Descriptor = *fd;
            return t;
        }
        if (::lstat(p.c_str(), &t.Status) != 0) {
            t.Error = errno;
            t.Kind = t.Error == ENOENT ? TargetKind::New : TargetKind::Failed;
            return t;
        }
        if (S_ISLNK(t.Status.st_mode)) {
            std::error_code ec;
            const fs::path to = fs::read_symlink(p, ec);
            if (ec) {
                t.Error = ec.value();
                return t;
            }
            p = to.is_absolute() ? to : p.parent_path() / to;
            continue;
        }
        t.Kind = S_ISDIR(t.Status.st_mode)   ? TargetKind::Folder
                 : S_ISREG(t.Status.st_mode) ? TargetKind::Regular
                                             : TargetKind::InPlace;
        return t;
    }
    Target loop;
    loop.Error = ELOOP;
    return loop;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// A short hidden name, so that a target whose name has the longest length allowed still gets a
// temporary sibling.
std::string TemporaryName(std::random_device& entropy) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string name = ".kvor-";
    std::uint32_t bits = entropy();
    for (int i = 0; i < 8; ++i, bits >>= 4) {
        name += Hex[bits & 0xF];
    }
    return name;
}

} // namespace

OutputFile::OutputFile(fs::path path) : m_path(std::move(path)) {
    const Target t = Resolve(m_path);
    m_target = t.Path;
    switch (t.Kind) {
    case TargetKind::Failed:
        Fail("cannot write", t.Error);
        return;
    case TargetKind::Folder:
        m_error = Quoted(m_path) + " is a folder";
        return;
    case TargetKind::Descriptor:
        m_fd = ::fcntl(t.Descriptor, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0) {
            Fail("cannot write", errno);
        }
        return;
    case TargetKind::InPlace:
        m_fd = ::open(t.Path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0) {
            Fail("cannot write", errno);
        }
        return;
    case TargetKind::New:
    case TargetKind::Regular:
        break;
    }
    std::random_device entropy;
    const fs::path folder = FolderOf(t.Path);
    for (int attempt = 0; attempt < TemporaryAttempts && m_fd < 0; ++attempt) {
        const fs::path temporary = folder / TemporaryName(entropy);
        m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = temporary;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        Fail("cannot write", errno);
        return;
    }
    if (t.Kind == TargetKind::Regular) {
        // The owner is kept where the system allows it; the permissions always.
        [[maybe_unused]] const int owned = ::fchown(m_fd, t.Status.st_uid, t.Status.st_gid);
        if (::fchmod(m_fd, t.Status.st_mode & 07777) != 0) {
            Fail("cannot write", errno);
        }
    }
}

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Write(std::string_view bytes) {
    if (!Good()) {
        return;
    }
    m_buffer.append(bytes);
    if (m_buffer.size() >= BufferBytes) {
        Flush();
    }
}

void OutputFile::Flush() {
    std::size_t done = 0;
    while (Good() && done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail("cannot write", n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

FileWriteResult OutputFile::Commit() {
    if (!m_committed) {
        m_committed = true;
        if (Good()) {
            Flush();
        }
        // Only a file about to replace another must reach the disk first.
        if (Good() && !m_temporary.empty() && ::fsync(m_fd) != 0) {
            Fail("cannot write", errno);
        }
        if (m_fd >= 0) {
            const int closed = ::close(m_fd);
            m_fd = -1;
            if (closed != 0 && Good()) {
                Fail("cannot write", errno);
            }
        }
        if (Good() && !m_temporary.empty()) {
            if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
                Fail("cannot replace", errno);
            } else {
                m_temporary.clear();
            }
        }
        Discard();
    }
    return {Good(), m_error};
}

void OutputFile::Fail(const std::string& what, int error) {
    if (m_error.empty()) {
        m_error = what + " " + Quoted(m_path) + ": " + std::strerror(error);
    }
}

void OutputFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

namespace {

// What makes two outputs one file: the inode of an existing regular file, else the name.
struct Identity {
    bool Inode = false;
    dev_t Device = 0;
    ino_t Number = 0;
    std::string Name;

    bool operator==(const Identity& other) const {
        return Inode == other.Inode &&
               (Inode ? Device == other.Device && Number == other.Number : Name == other.Name);
    }
};

bool Writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// Why the output cannot be written by the rule, or nothing; fills its identity.
std::optional<std::string> CheckOutput(const NamedFile& out, Identity& id) {
    const std::string name = out.Option + ": " + Quoted(out.Path);
    if (out.Path.empty()) {
        return out.Option + ": no file name given";
    }
    const Target t = Resolve(out.Path);
    std::error_code ec;
    switch (t.Kind) {
    case TargetKind::Failed:
        return name + " cannot be written: " + std::strerror(t.Error);
    case TargetKind::Folder:
        return name + " is a folder";
    case TargetKind::Descriptor: {
        const int flags = ::fcntl(t.Descriptor, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            return name + " is not open for writing";
        }
        id.Name = "descriptor " + std::to_string(t.Descriptor);
        return std::nullopt;
    }
    case TargetKind::InPlace:
        if (!Writable(t.Path)) {
            return name + " cannot be written";
        }
        id.Name = fs::absolute(t.Path, ec).lexically_normal().string();
        return std::nullopt;
    case TargetKind::New:
        if (!fs::is_directory(FolderOf(t.Path), ec)) {
            return out.Option + ": the folder of " + Quoted(out.Path) + " does not exist";
        }
        if (!Writable(FolderOf(t.Path))) {
            return name + " cannot be written";
        }
        id.Name = fs::weakly_canonical(fs::absolute(t.Path, ec), ec).string();
        return std::nullopt;
    case TargetKind::Regular:
        if (!Writable(t.Path)) {
            return name + " cannot be written";
        }
        if (!Writable(FolderOf(t.Path))) {
            return name + " cannot be replaced: its folder takes no new files";
        }
        id.Inode = true;
        id.Device = t.Status.st_dev;
        id.Number = t.Status.st_ino;
        return std::nullopt;
    }
    return name + " cannot be written";
}

} // namespace

std::optional<std::string> RefuseOutputs(const std::vector<NamedFile>& outputs,
                                         const std::vector<NamedFile>& inputs) {
    std::vector<Identity> seen;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& out = outputs[i];
        Identity id;
        if (std::optional<std::string> refusal = CheckOutput(out, id)) {
            return refusal;
        }
        for (std::size_t k = 0; k < seen.size(); ++k) {
            if (seen[k] == id) {
                return out.Option + ": " + Quoted(out.Path) + " is the same file as " +
                       outputs[k].Option + " " + Quoted(outputs[k].Path);
            }
        }
        for (const NamedFile& in : inputs) {
            struct stat status {};
            if (id.Inode && ::stat(in.Path.c_str(), &status) == 0 && status.st_dev == id.Device &&
                status.st_ino == id.Number) {
                return out.Option + ": " + Quoted(out.Path) + " is the " + in.Option + " file";
            }
        }
        seen.push_back(id);
    }
    return std::nullopt;
}

} // namespace kvor
