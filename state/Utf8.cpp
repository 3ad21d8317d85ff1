/*
 * Validates UTF-8 and walks text one well-formed sequence at a time. SequenceLength judges the
 * bytes at a position, and both public methods step by its answer; when it is 0 they move on by a
 * single byte, so the loops always end.
 */
#include "state/Utf8.h"

std::size_t Utf8::SequenceLength(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read: a text ending in E2 82 needs 3 bytes and
    // has 2.
    if (pos + len > text.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    }
    return len;
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = SequenceLength(text, pos);
        if (len == 0) {
            // U+FFFD in UTF-8, once for each bad byte: a cut-off E2 82 becomes two of them, so the
            // result can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(text.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::vector<std::string_view> Utf8::CodePoints(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = SequenceLength(text, pos);
        if (len == 0) len = 1;
        out.push_back(text.substr(pos, len));
        pos += len;
    }
    return out;
}
