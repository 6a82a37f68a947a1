#include "import/TextFileReader.h"

#include "engine/OperatingSystem.h"
#include "import/ImportTexts.h"
#include "import/TextDecoding.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

namespace kvor {

namespace fs = std::filesystem;

namespace {

ImportRefusal FileRefusal(ImportRefusalReason reason, std::string_view message) {
    return {reason, ImportBox::Error, std::string(message)};
}

bool IsMissing(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
           error == std::errc::filename_too_long;
}

constexpr std::size_t ChunkBytes = std::size_t{1} << 16;

// Appends the rest of `in` to `bytes`; false when the file cannot be read or grows beyond
// MaxImportFileBytes.
bool ReadRest(std::istream& in, std::string& bytes) {
    std::vector<char> chunk(ChunkBytes);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > MaxImportFileBytes) {
            return false;
        }
        bytes.append(chunk.data(), got);
    }
    return !in.bad();
}

// A UTF-16 file is converted while it is read, so that its bytes and its text are never held
// together.
std::optional<DecodedText> ReadUtf16(std::istream& in, bool bigEndian, std::uintmax_t size) {
    DecodedText text;
    // Two bytes become at most three: only the pages written take memory.
    text.Bytes.reserve(static_cast<std::size_t>(size / 2 * 3));
    Utf16ToUtf8 decoder(bigEndian);
    std::vector<char> chunk(ChunkBytes);
    std::uintmax_t read = 0;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        read += got;
        if (read > MaxImportFileBytes) {
            return std::nullopt;
        }
        decoder.Append(std::string_view(chunk.data(), got), text.Bytes);
    }
    if (in.bad() || !decoder.Finish(text.Bytes) || text.Bytes.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// Reads a file as text: its bytes once, kept as they are unless they are UTF-16.
std::optional<DecodedText> ReadFileText(const std::string& name) {
    const fs::path path = PathFromUtf8(name);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > MaxImportFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(2, '\0');
    in.read(bytes.data(), 2);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (const std::optional<bool> bigEndian = Utf16ByteOrder(bytes)) {
        return ReadUtf16(in, *bigEndian, size);
    }
    // The size looked up is read in one piece; a file that grew since is read on in chunks.
    const std::size_t head = bytes.size();
    bytes.resize(std::max<std::size_t>(head, static_cast<std::size_t>(size)));
    in.read(bytes.data() + head, static_cast<std::streamsize>(bytes.size() - head));
    bytes.resize(head + static_cast<std::size_t>(in.gcount()));
    if (!ReadRest(in, bytes)) {
        return std::nullopt;
    }
    return DecodeTextBytes(std::move(bytes));
}

} // namespace

std::variant<std::string, ImportRefusal> CheckImportFile(std::string_view fileName) {
    if (fileName.empty()) {
        return FileRefusal(ImportRefusalReason::EmptyFileName, ImportTexts::EmptyFileName);
    }
    const ImportRefusal notFound =
        FileRefusal(ImportRefusalReason::FileNotFound, ImportTexts::FileNotFound);
    const ImportRefusal unreadable =
        FileRefusal(ImportRefusalReason::FileUnreadable, ImportTexts::FileUnreadable);
    if (fileName.find('\0') != std::string_view::npos) {
        return notFound;
    }
    try {
        std::error_code error;
        const fs::path expanded = fs::absolute(PathFromUtf8(fileName), error).lexically_normal();
        if (error) {
            return notFound;
        }
        const fs::file_status status = fs::status(expanded, error);
        if (error && !IsMissing(error)) {
            return unreadable;
        }
        if (error || !fs::exists(status) || fs::is_directory(status)) {
            return notFound;
        }
        const std::uintmax_t size = fs::file_size(expanded, error);
        if (error) {
            return unreadable;
        }
        if (size == 0) {
            return FileRefusal(ImportRefusalReason::FileEmpty, ImportTexts::FileEmpty);
        }
        return Utf8FromPath(expanded);
    } catch (const std::exception&) {
        return unreadable;
    }
}

std::optional<TextLines> ReadTextFileLines(const std::string& path) {
    try {
        std::optional<DecodedText> text = ReadFileText(path);
        if (!text) {
            return std::nullopt;
        }
        return TextLines(std::move(text->Bytes), text->Encoding);
    } catch (const std::exception&) {
        // Out of memory while reading or decoding: the file is treated as unreadable.
        return std::nullopt;
    }
}

std::variant<TextLines, ImportRefusal> LoadTextFileLines(const std::string& path) {
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        std::optional<TextLines> lines = ReadTextFileLines(path);
        if (!lines) {
            return FileRefusal(ImportRefusalReason::FileUnreadable, ImportTexts::FileUnreadable);
        }
        if (lines->Count() > 0) {
            return std::move(*lines);
        }
    }
    return FileRefusal(ImportRefusalReason::FileNotRead, ImportTexts::FileNotRead);
}

} // namespace kvor
