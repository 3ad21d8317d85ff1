/*
 * Checks, decodes and encodes UTF-8 around one validator: SequenceLength tells whether a
 * well-formed sequence starts at a position. Next turns that answer into a code point and serves
 * Decode and CodePointCount, while IsValid, Sanitize and CodePoints walk the lengths themselves.
 * IsValid stops at the first length of 0; the other loops step over one byte there, so they always
 * advance. Append is the way back, from code point to bytes, and Encode repeats it.
 */
#include "engine/core/Utf8.h"

namespace engine {

std::size_t Utf8::SequenceLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;  // C0 and C1 could only start overlong forms
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // E0 9F BF would be U+07FF, which fits in two bytes, so the second byte must start at A0.
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        // F4 8F BF BF is exactly U+10FFFF, the last code point.
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Keeps the reads below inside the text; the subtraction cannot wrap, because pos < size was
    // checked at the top.
    if (len > s.size() - pos) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    return len;
}

char32_t Utf8::Next(std::string_view s, std::size_t& pos) {
    const std::size_t len = SequenceLength(s, pos);
    if (len == 0) {
        // One byte only, so a three-byte sequence cut off after two bytes reads as two
        // replacements.
        ++pos;
        return kReplacement;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // Strips the length marker from the first byte; each later byte then adds six bits. E3 81 82
    // goes 0x3, 0xC1, 0x3042.
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3Fu);
    pos += len;
    return cp;
}

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    // Enough for the worst case, since a code point takes at least one byte.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out.push_back(Next(s, pos));
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Done before the length is chosen, so the replacement takes the three-byte branch.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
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

std::size_t Utf8::CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) Next(s, pos);
    return n;
}

bool Utf8::IsValid(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = SequenceLength(s, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = SequenceLength(s, pos);
        if (len == 0) {
            // U+FFFD in UTF-8. One bad byte becomes three, so the output can outgrow the reserved
            // size.
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(s.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::vector<std::string_view> Utf8::CodePoints(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t len = SequenceLength(s, pos);
        if (len == 0) len = 1;
        // The pieces point into the caller's text and are valid only while it lives.
        out.push_back(s.substr(pos, len));
        pos += len;
    }
    return out;
}

// Ranges are inclusive. Half-width katakana such as U+FF71 fall in the gap after U+FF60 and are
// not wide.
bool Utf8::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace engine
