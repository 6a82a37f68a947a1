#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kvor {

struct FileWriteResult {
    bool Ok = false;
    std::string Error; // what went wrong, naming the file, for the caller to report
};

// Writes contents to path by the rule of OutputFile (studies/OutputFile.h): a regular file is
// replaced only when complete, so an earlier file survives a failed write; a device or FIFO is
// written in place.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

} // namespace kvor
