#include "studies/AtomicFile.h"

#include "engine/OperatingSystem.h"

#include <random>
#include <system_error>

namespace kvor {

namespace {

// A random sibling name; the exclusive open below refuses one that already exists.
std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    std::random_device entropy;
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(entropy()) + std::to_string(entropy());
    return temporary;
}

} // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return {false, std::string("'").append(Utf8FromPath(path)).append("' is a folder")};
    }
    const std::filesystem::path temporary = TemporarySibling(path);
    if (!WriteNewFile(temporary, contents)) {
        std::filesystem::remove(temporary, ec);
        return {false, std::string("cannot write '").append(Utf8FromPath(temporary)).append("'")};
    }
    ec = ReplaceFileWith(temporary, path);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return {false, std::string("cannot replace '")
                           .append(Utf8FromPath(path))
                           .append("': ")
                           .append(ec.message())};
    }
    return {true, {}};
}

} // namespace kvor
