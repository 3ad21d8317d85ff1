#pragma once
#include <string>
#include <string_view>

namespace engine::ui {

// UTF-8 helpers for text layout. Malformed bytes read as U+FFFD, one per byte.
class Utf8 {
public:
    // Decodes the code point at `pos` and moves `pos` past it.
    static char32_t Next(std::string_view s, size_t& pos);
    static std::u32string Decode(std::string_view s);
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(std::u32string_view s);
    static size_t CodePointCount(std::string_view s);
    // East Asian wide characters (kana, kanji, hangul, full-width forms): about one em wide.
    static bool IsWide(char32_t cp);
};

}  // namespace engine::ui
