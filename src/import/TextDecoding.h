#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvor {

// How text is held in memory. A file keeps the encoding it came in wherever possible, so that it
// costs no more memory than its size whatever it holds: UTF-8 (where a byte is not part of a
// UTF-8 sequence it stands for U+FFFD when shown) or Latin-1, one byte per character.
enum class TextEncoding { Utf8, Latin1 };

struct DecodedText {
    std::string Bytes;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// Takes the bytes of a text file: UTF-8 with or without a byte-order mark (the mark removed) and
// anything that is not UTF-8 (Latin-1) stay as they are; UTF-16 LE or BE with a byte-order mark
// becomes UTF-8. Nothing when the bytes cannot be text: a NUL character anywhere, or UTF-16 with
// an odd number of bytes.
std::optional<DecodedText> DecodeTextBytes(std::string bytes);

// The byte order a UTF-16 byte-order mark at the start gives (true for big-endian), if any.
std::optional<bool> Utf16ByteOrder(std::string_view start);

// UTF-16 to UTF-8 piece by piece, so that a file is converted while it is read: a code unit or a
// surrogate pair split between pieces is carried over. Surrogates without their partner become
// U+FFFD.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(bool bigEndian) : m_bigEndian(bigEndian) {}
    void Append(std::string_view bytes, std::string& out);
    // Ends the text; false when half a code unit is left over.
    bool Finish(std::string& out);

private:
    void Unit(char32_t unit, std::string& out);

    bool m_bigEndian;
    bool m_carrying = false;
    unsigned char m_carry = 0;    // the first byte of a split code unit
    char32_t m_highSurrogate = 0; // waiting for its low half
};

// UTF-8 text in Latin-1, or nothing when it holds a character beyond U+00FF (or is not UTF-8).
std::optional<std::string> Utf8ToLatin1(std::string_view text);

} // namespace kvor
