#include "import/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvor {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is not one (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > s.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

} // namespace

std::optional<DecodedText> DecodeTextBytes(std::string bytes) {
    DecodedText text;
    if (const std::optional<bool> bigEndian = Utf16ByteOrder(bytes)) {
        Utf16ToUtf8 decoder(*bigEndian);
        decoder.Append(std::string_view(bytes).substr(2), text.Bytes);
        if (!decoder.Finish(text.Bytes)) {
            return std::nullopt;
        }
    } else {
        // UTF-8 and Latin-1 keep their bytes: both are read one byte at a time where it matters.
        if (StartsWith(bytes, Utf8Mark)) {
            bytes.erase(0, Utf8Mark.size());
        } else if (!IsValidUtf8(bytes)) {
            text.Encoding = TextEncoding::Latin1;
        }
        text.Bytes = std::move(bytes);
    }
    if (text.Bytes.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

std::optional<bool> Utf16ByteOrder(std::string_view start) {
    if (StartsWith(start, "\xFF\xFE")) {
        return false;
    }
    if (StartsWith(start, "\xFE\xFF")) {
        return true;
    }
    return std::nullopt;
}

void Utf16ToUtf8::Append(std::string_view bytes, std::string& out) {
    std::size_t k = 0;
    if (m_carrying && !bytes.empty()) {
        const auto second = static_cast<unsigned char>(bytes[0]);
        Unit(m_bigEndian ? (char32_t{m_carry} << 8) | second : (char32_t{second} << 8) | m_carry,
             out);
        m_carrying = false;
        k = 1;
    }
    for (; k + 1 < bytes.size(); k += 2) {
        const auto a = static_cast<unsigned char>(bytes[k]);
        const auto b = static_cast<unsigned char>(bytes[k + 1]);
        Unit(m_bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a, out);
    }
    if (k < bytes.size()) {
        m_carry = static_cast<unsigned char>(bytes[k]);
        m_carrying = true;
    }
}

bool Utf16ToUtf8::Finish(std::string& out) {
    if (m_highSurrogate != 0) {
        AppendUtf8(out, Replacement);
        m_highSurrogate = 0;
    }
    return !m_carrying;
}

void Utf16ToUtf8::Unit(char32_t unit, std::string& out) {
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (m_highSurrogate != 0) {
        const char32_t first = m_highSurrogate;
        m_highSurrogate = 0;
        if (low) {
            AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
        AppendUtf8(out, Replacement);
    }
    if (high) {
        m_highSurrogate = unit;
    } else {
        AppendUtf8(out, low ? Replacement : unit);
    }
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        if (n == 1) {
            out += text[i];
        } else if (n == 2 && lead <= 0xC3) {
            out += static_cast<char>(((lead & 0x1F) << 6) |
                                     (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        } else {
            return std::nullopt;
        }
        i += n;
    }
    return out;
}

} // namespace kvor
