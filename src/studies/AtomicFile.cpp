#include "studies/AtomicFile.h"

#include "studies/OutputFile.h"

namespace kvor {

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    OutputFile file(path);
    file.Write(contents);
    return file.Commit();
}

} // namespace kvor
