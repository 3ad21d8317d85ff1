#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
// Texts reach us from saved files, decryption and the command line, so every byte that is not part of a
// well-formed sequence reads as one U+FFFD; nothing here ever reads past the end of the text.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Length of the well-formed sequence starting at `pos`, or 0 when there is none.
    static std::size_t SequenceLength(std::string_view s, std::size_t pos);
    // The code point at `pos` (U+FFFD for a malformed byte), moving `pos` past it.
    static char32_t Next(std::string_view s, std::size_t& pos);
    static std::u32string Decode(std::string_view s);
    // A surrogate or a value above U+10FFFF is written as U+FFFD, so the output is always well formed.
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view s);
    static std::size_t CodePointCount(std::string_view s);
    static bool IsValid(std::string_view s);
    // The text with every malformed byte replaced by U+FFFD.
    static std::string Sanitize(std::string_view s);
    // The text cut into code points, each a view of its bytes; a malformed byte is a piece of its own.
    static std::vector<std::string_view> CodePoints(std::string_view s);
    // East Asian wide characters (kana, kanji, hangul, full-width forms): about one em wide.
    static bool IsWide(char32_t cp);
};

}  // namespace engine
