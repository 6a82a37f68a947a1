#include "studies/OutputFile.h"

#include "engine/OperatingSystem.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    fs::perms Permissions = fs::perms::none;
    int Descriptor = -1;
    std::string Error;
};

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a descriptor the process already
// holds: opening them again would start at the beginning of whatever the descriptor writes to.
std::optional<int> DescriptorNamedBy([[maybe_unused]] const fs::path& path) {
#ifndef _WIN32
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
#endif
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
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(p, ec);
        if (status.type() == fs::file_type::not_found) {
            t.Kind = TargetKind::New;
            return t;
        }
        if (ec) {
            t.Error = ec.message();
            return t;
        }
        if (status.type() == fs::file_type::symlink) {
            const fs::path to = fs::read_symlink(p, ec);
            if (ec) {
                t.Error = ec.message();
                return t;
            }
            p = to.is_absolute() ? to : p.parent_path() / to;
            continue;
        }
        t.Permissions = status.permissions();
        t.Kind = status.type() == fs::file_type::directory ? TargetKind::Folder
                 : status.type() == fs::file_type::regular ? TargetKind::Regular
                                                           : TargetKind::InPlace;
        return t;
    }
    Target loop;
    loop.Error = std::strerror(ELOOP);
    return loop;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += Utf8FromPath(path);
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

// The owner of the file replaced passes to the new one where the system allows it.
void OutputFile::KeepOwner([[maybe_unused]] const fs::path& target) const {
#ifndef _WIN32
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        [[maybe_unused]] const int kept = ::fchown(m_fd, status.st_uid, status.st_gid);
    }
#endif
}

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
#ifndef _WIN32
        m_fd = ::fcntl(t.Descriptor, F_DUPFD_CLOEXEC, 0);
#endif
        if (m_fd < 0) {
            Fail("cannot write", std::strerror(errno));
        }
        return;
    case TargetKind::InPlace:
        m_fd = OpenFileInPlace(t.Path);
        if (m_fd < 0) {
            Fail("cannot write", std::strerror(errno));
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
        m_fd = OpenNewFile(temporary);
        if (m_fd >= 0) {
            m_temporary = temporary;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        Fail("cannot write", std::strerror(errno));
        return;
    }
    if (t.Kind == TargetKind::Regular) {
        KeepOwner(t.Path);
        std::error_code ec;
        fs::permissions(m_temporary, t.Permissions, ec);
        if (ec) {
            Fail("cannot write", ec.message());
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
        const long n = WriteToFile(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail("cannot write", std::strerror(n < 0 ? errno : EIO));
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
        if (Good() && !m_temporary.empty() && !FlushToDisk(m_fd)) {
            Fail("cannot write", std::strerror(errno));
        }
        if (m_fd >= 0) {
            const bool closed = CloseFile(m_fd);
            m_fd = -1;
            if (!closed && Good()) {
                Fail("cannot write", std::strerror(errno));
            }
        }
        if (Good() && !m_temporary.empty()) {
            if (const std::error_code ec = ReplaceFileWith(m_temporary, m_target)) {
                Fail("cannot replace", ec.message());
            } else {
                m_temporary.clear();
            }
        }
        Discard();
    }
    return {Good(), m_error};
}

void OutputFile::Fail(const std::string& what, const std::string& reason) {
    if (m_error.empty()) {
        m_error = what + " " + Quoted(m_path) + ": " + reason;
    }
}

void OutputFile::Discard() {
    if (m_fd >= 0) {
        CloseFile(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

namespace {

// What makes two outputs one file: an existing regular file is compared as a file (links and
// other names of it included), anything else by its name.
struct Identity {
    bool Existing = false;
    fs::path Path;
    std::string Name;

    bool SameAs(const Identity& other) const {
        std::error_code ec;
        return Existing ? other.Existing && fs::equivalent(Path, other.Path, ec)
                        : !other.Existing && Name == other.Name;
    }
};

// Why the output cannot be written by the rule, or nothing; fills its identity.
std::optional<std::string> CheckOutput(const NamedFile& out, Identity& id) {
    const std::string name = out.Option + ": " + Quoted(PathFromUtf8(out.Path));
    if (out.Path.empty()) {
        return out.Option + ": no file name given";
    }
    const Target t = Resolve(PathFromUtf8(out.Path));
    std::error_code ec;
    switch (t.Kind) {
    case TargetKind::Failed:
        return name + " cannot be written: " + t.Error;
    case TargetKind::Folder:
        return name + " is a folder";
    case TargetKind::Descriptor: {
#ifndef _WIN32
        const int flags = ::fcntl(t.Descriptor, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            return name + " is not open for writing";
        }
#endif
        id.Name = "descriptor " + std::to_string(t.Descriptor);
        return std::nullopt;
    }
    case TargetKind::InPlace:
        if (!CanWriteFileAt(t.Path)) {
            return name + " cannot be written";
        }
        id.Name = Utf8FromPath(fs::absolute(t.Path, ec).lexically_normal());
        return std::nullopt;
    case TargetKind::New:
        if (!fs::is_directory(FolderOf(t.Path), ec)) {
            return out.Option + ": the folder of " + Quoted(PathFromUtf8(out.Path)) +
                   " does not exist";
        }
        if (!CanWriteFileAt(t.Path)) {
            return name + " cannot be written";
        }
        id.Name = Utf8FromPath(fs::weakly_canonical(fs::absolute(t.Path, ec), ec));
        return std::nullopt;
    case TargetKind::Regular:
        if (!CanWriteFileAt(t.Path)) {
            return name + " cannot be written";
        }
        if (!CanWriteFileAt(FolderOf(t.Path) / ".kvor-write-check")) {
            return name + " cannot be replaced: its folder takes no new files";
        }
        id.Existing = true;
        id.Path = t.Path;
        return std::nullopt;
    }
    return name + " cannot be written";
}

} // namespace

std::optional<std::string> RefuseOutputs(const std::vector<NamedFile>& outputs,
                                         const std::vector<NamedFile>& inputs) {
    std::vector<Identity> seen;
    for (const NamedFile& out : outputs) {
        Identity id;
        if (std::optional<std::string> refusal = CheckOutput(out, id)) {
            return refusal;
        }
        for (std::size_t k = 0; k < seen.size(); ++k) {
            if (seen[k].SameAs(id)) {
                return out.Option + ": " + Quoted(PathFromUtf8(out.Path)) +
                       " is the same file as " + outputs[k].Option + " " +
                       Quoted(PathFromUtf8(outputs[k].Path));
            }
        }
        for (const NamedFile& in : inputs) {
            std::error_code ec;
            if (id.Existing && fs::equivalent(PathFromUtf8(in.Path), id.Path, ec)) {
                return out.Option + ": " + Quoted(PathFromUtf8(out.Path)) + " is the " + in.Option +
                       " file";
            }
        }
        seen.push_back(id);
    }
    return std::nullopt;
}

} // namespace kvor
