/*
 * Converts between UTF-8 bytes and code points and tells which code points count as wide. Decoding
 * and counting both step through the text with one reader that moves a position forward by at
 * least one byte per call, so their loops end on malformed input too. Encoding appends one code
 * point at a time. No state is kept between calls.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

// Needs pos < s.size(), since the lead byte is read unchecked; the callers' loop conditions ensure
// it.
char32_t Utf8::Next(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the sequence's last byte, so it must stay below the size.
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut short
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is read next as a
            // possible lead: C3 41 gives U+FFFD, then 'A'.
            ++pos;
            return 0xFFFD;
        }
        // E2 82 AC: 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so this is always enough.
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) out.push_back(Next(s, pos));
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) Append(out, c);
    return out;
}

size_t Utf8::CodePointCount(std::string_view s) {
    size_t n = 0;
    // Malformed bytes count as Decode would replace them, so the result equals Decode(s).size().
    for (size_t pos = 0; pos < s.size(); ++n) Next(s, pos);
    return n;
}

bool Utf8::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace engine::ui
