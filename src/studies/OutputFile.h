#pragma once

#include "studies/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvor {

// Every file the program writes follows one rule:
// - a regular file, new or existing, is written to a temporary file in its own folder, which
//   replaces it only after every byte was written and flushed to the disk; an existing file keeps
//   its permissions (and, where allowed, its owner);
// - an existing target that is not a regular file (a device, a FIFO, a terminal, /dev/stdout) is
//   written in place and never replaced;
// - a symbolic link is followed: the file it leads to is written and the link stays.
// Every error names the path as the caller gave it.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path);
    ~OutputFile(); // an uncommitted temporary file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False once anything failed: the open, a write or the commit.
    bool Good() const { return m_error.empty(); }
    // What failed first, naming the file; empty while all is well.
    const std::string& Error() const { return m_error; }

    // Adds bytes to the file; they are buffered and written in large pieces.
    void Write(std::string_view bytes);
    // Writes what is buffered and puts the file in place; reports the first failure.
    FileWriteResult Commit();

private:
    void Flush();
    void KeepOwner(const std::filesystem::path& target) const;
    void Fail(const std::string& what, const std::string& reason);
    void Discard();

    std::filesystem::path m_path;      // as the caller gave it
    std::filesystem::path m_target;    // the file written, links followed
    std::filesystem::path m_temporary; // empty when written in place
    int m_fd = -1;
    bool m_ownsFd = true;
    bool m_committed = false;
    std::string m_buffer;
    std::string m_error;
};

// A file named on a command line: the option that named it and its path (UTF-8).
struct NamedFile {
    std::string Option;
    std::string Path;
};

// Checks the outputs of a run before anything is run: each must be writable by the rule above
// (an existing folder that takes a new file, no folder as the target), no two outputs may be the
// same file, and no output may be one of the inputs. Returns the first refusal, naming the
// options.
std::optional<std::string> RefuseOutputs(const std::vector<NamedFile>& outputs,
                                         const std::vector<NamedFile>& inputs);

} // namespace kvor
