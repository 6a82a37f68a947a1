#include "import/TextLines.h"
#include "import/TextDecoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

std::vector<std::string> Split(std::string text) {
    const kvor::TextLines lines(std::move(text));
    std::vector<std::string> out(lines.begin(), lines.end());
    EXPECT_EQ(out.size(), lines.Count());
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

static_assert(!std::is_copy_constructible_v<kvor::TextLines> &&
                  !std::is_copy_assignable_v<kvor::TextLines>,
              "a line list must never be copied");

TEST(TextLines, SplitsAtCrLfAndCrLf) {
    struct Row {
        std::string text;
        Lines lines;
    };
    const std::vector<Row> rows = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"1,2\r\n3,4\n5,6\r7,8", {"1,2", "3,4", "5,6", "7,8"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Split(row.text), row.lines) << testing::PrintToString(row.text);
    }
}

// UTF-16 becomes UTF-8; every other file keeps its bytes, as UTF-8 when it is UTF-8 or says so,
// else as Latin-1, so that no file takes more memory as text than as bytes.
TEST(DecodeTextBytes, ReadsEachEncodingKeepingSingleByteTextAsItIs) {
    using kvor::TextEncoding;
    struct Row {
        std::string bytes;
        std::optional<std::string> text;
        TextEncoding encoding = TextEncoding::Utf8;
    };
    const std::vector<Row> rows = {
        {"1,2", "1,2"},
        {"\xEF\xBB\xBF"
         "1,2",
         "1,2"},
        {"\xEF\xBB\xBF", ""},
        {"x\xC2\xA7y", "x\xC2\xA7y"},                           // valid UTF-8 stays
        {"x\xA7y\xE9", "x\xA7y\xE9", TextEncoding::Latin1},     // not UTF-8: Latin-1
        {"\xC0\xAF", "\xC0\xAF", TextEncoding::Latin1},         // overlong form is not UTF-8
        {"\xED\xA0\x80", "\xED\xA0\x80", TextEncoding::Latin1}, // nor is an encoded surrogate
        {"\xEF\xBB\xBF"
         "a\xFF"
         "b",
         "a\xFF"
         "b"}, // marked UTF-8 keeps its bytes; the broken one reads as U+FFFD when shown
        {std::string("\xFF\xFE"
                     "1\0,\0"
                     "2\0",
                     8),
         "1,2"},
        {std::string("\xFE\xFF\0"
                     "1\0,\0"
                     "2",
                     8),
         "1,2"},
        {std::string("\xFF\xFE\xA7\0\xAC\x20", 6), "\xC2\xA7\xE2\x82\xAC"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"}, // surrogate pair
        {std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         "\xEF\xBF\xBD"
         "a"},                                                // lone surrogate
        {std::string("\xFF\xFE\x00\xDC", 4), "\xEF\xBF\xBD"}, // lone low surrogate
        {std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD"}, // high surrogate at the end
        {std::string("\xFF\xFE"
                     "1\0"
                     "2",
                     5),
         std::nullopt}, // odd length
        {std::string("1,2\0"
                     "3,4",
                     7),
         std::nullopt}, // NUL inside
        {std::string("1,2\0", 4), std::nullopt},
        {std::string("\xA7\0", 2), std::nullopt}, // NUL in Latin-1
        {std::string("\xFF\xFE"
                     "1\0\0\0",
                     6),
         std::nullopt}, // UTF-16 NUL
        {std::string("\xFF\xFE\0\0"
                     "1\0\0\0",
                     8),
         std::nullopt}, // UTF-32 LE
    };
    for (const Row& row : rows) {
        const std::optional<kvor::DecodedText> decoded = kvor::DecodeTextBytes(row.bytes);
        ASSERT_EQ(decoded.has_value(), row.text.has_value()) << testing::PrintToString(row.bytes);
        if (decoded) {
            EXPECT_EQ(decoded->Bytes, *row.text) << testing::PrintToString(row.bytes);
            EXPECT_EQ(decoded->Encoding, row.encoding) << testing::PrintToString(row.bytes);
        }
    }
}

// The converter carries a code unit or a surrogate pair split between pieces.
TEST(Utf16ToUtf8, GivesTheSameTextWhereverTheBytesAreCut) {
    const std::string bytes("1\0,\0\xA7\0\x3D\xD8\x00\xDE\xAC\x20\x3D\xD8"
                            "a\0",
                            16);
    const std::string whole = "1,\xC2\xA7\xF0\x9F\x98\x80\xE2\x82\xAC\xEF\xBF\xBD"
                              "a";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        for (std::size_t second = cut; second <= bytes.size(); ++second) {
            kvor::Utf16ToUtf8 decoder(false);
            std::string text;
            decoder.Append(std::string_view(bytes).substr(0, cut), text);
            decoder.Append(std::string_view(bytes).substr(cut, second - cut), text);
            decoder.Append(std::string_view(bytes).substr(second), text);
            EXPECT_TRUE(decoder.Finish(text));
            EXPECT_EQ(text, whole) << cut << " " << second;
        }
    }
}

TEST(Utf8ToLatin1, TakesCharactersUpToFFOnly) {
    EXPECT_EQ(kvor::Utf8ToLatin1("a\xC2\xA7\xC3\xBF"), std::optional<std::string>("a\xA7\xFF"));
    EXPECT_EQ(kvor::Utf8ToLatin1("\xE2\x82\xAC"), std::nullopt); // the euro sign
    EXPECT_EQ(kvor::Utf8ToLatin1("\xA7"), std::nullopt);         // not UTF-8
}
