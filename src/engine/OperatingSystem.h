#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kvor {

// The few calls whose form differs between Linux and Windows, so that the rest of the core is
// written once. Paths are used as they are (wide on Windows), so folder names in any script work.

// Text in the program is UTF-8; a path made from a plain string would read it in the Windows
// code page there. These convert between the two the same way on every system.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// The program's arguments after its name, in UTF-8 (Windows hands main them in its code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The broken-down local time of t.
std::tm LocalTimeOf(std::time_t t);

// Descriptors of files written piece by piece; -1, and errno set, when a call fails.
int OpenNewFile(const std::filesystem::path& path);           // must not exist yet
int OpenFileInPlace(const std::filesystem::path& path);       // an existing file, not truncated
long WriteToFile(int fd, const char* data, std::size_t size); // bytes written, or -1
bool FlushToDisk(int fd);
bool CloseFile(int fd);

// Creates a file that must not exist yet and writes contents to it; false if it existed or any
// step failed.
bool WriteNewFile(const std::filesystem::path& path, std::string_view contents);

// Renames from over to in one step, replacing a file already at to.
std::error_code ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to);

// True when this user may write the existing file at path, or create one in its folder.
bool CanWriteFileAt(const std::filesystem::path& path);

} // namespace kvor
