#include "engine/OperatingSystem.h"

#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kvor {

#ifdef _WIN32
int OpenNewFile(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
int OpenFileInPlace(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}
long WriteToFile(int fd, const char* data, std::size_t size) {
    constexpr std::size_t Chunk = 1u << 30;
    return ::_write(fd, data, static_cast<unsigned>(size < Chunk ? size : Chunk));
}
bool FlushToDisk(int fd) {
    return ::_commit(fd) == 0;
}
bool CloseFile(int fd) {
    return ::_close(fd) == 0;
}
#else
int OpenNewFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int OpenFileInPlace(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}
long WriteToFile(int fd, const char* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}
bool FlushToDisk(int fd) {
    return ::fsync(fd) == 0;
}
bool CloseFile(int fd) {
    return ::close(fd) == 0;
}
#endif

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.resize(arg.size() - 1);
        args.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

std::tm LocalTimeOf(std::time_t t) {
    std::tm local{};
#ifdef _WIN32
    ::localtime_s(&local, &t);
#else
    ::localtime_r(&t, &local);
#endif
    return local;
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view contents) {
    const int fd = OpenNewFile(path);
    if (fd < 0) {
        return false;
    }
    bool written = true;
    while (written && !contents.empty()) {
        const long n = WriteToFile(fd, contents.data(), contents.size());
        written = n > 0;
        if (written) {
            contents.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    const bool closed = CloseFile(fd);
    return written && closed;
}

std::error_code ReplaceFileWith(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
#ifdef _WIN32
    // Plain rename refuses an existing target on Windows.
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return {static_cast<int>(::GetLastError()), std::system_category()};
    }
    return {};
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
#endif
}

bool CanWriteFileAt(const std::filesystem::path& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
#ifdef _WIN32
    // Windows' access() ignores ACLs: try it.
    if (exists) {
        const int fd = OpenFileInPlace(path);
        return fd >= 0 && CloseFile(fd);
    }
    std::random_device entropy;
    std::filesystem::path probe = folder;
    probe /= ".kvor-write-test-" + std::to_string(entropy());
    if (!WriteNewFile(probe, {})) {
        return false;
    }
    std::filesystem::remove(probe, ec);
    return true;
#else
    // The kernel's check covers ACLs and read-only mounts, and leaves pipes unopened.
    return ::access((exists ? path : folder).c_str(), W_OK) == 0;
#endif
}

} // namespace kvor
