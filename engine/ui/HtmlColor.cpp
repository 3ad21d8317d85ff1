/*
 * Converts colours to and from HTML-style text; text that cannot be read gives an empty optional.
 */
#include "engine/ui/HtmlColor.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine::ui {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
    // cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::optional<Color> HtmlColor::Parse(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s[0] != '#') {
        struct Named {
            const char* name;
            Color c;
        };
        static const Named kNames[] = {
            {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
            {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
            {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
            {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.5f, 0, 1}}, {"clear", {0, 0, 0, 0}},
        };
        // Names must match exactly, so "Red" is not found, though hex digits may be in either
        // case.
        for (auto& n : kNames)
            if (s == n.name) return n.c;
        return std::nullopt;
    }
    std::string_view h = s.substr(1);
    // Checked up front so that the conversions below never meet a -1.
    for (char c : h)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<float>(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
    // Times 17 doubles the digit: F becomes 15 * 17 = 255, the same as FF.
    auto nibble = [&](size_t i) { return static_cast<float>(HexDigit(h[i]) * 17) / 255.0f; };
    switch (h.size()) {
        case 3:
            return Color{nibble(0), nibble(1), nibble(2), 1};
        case 4:
            return Color{nibble(0), nibble(1), nibble(2), nibble(3)};
        case 6:
            return Color{byte(0), byte(2), byte(4), 1};
        case 8:
            return Color{byte(0), byte(2), byte(4), byte(6)};
        default:
            return std::nullopt;
    }
}

std::string HtmlColor::Format(Color c) {
    // Clamping keeps each channel to two digits; 0.5 gives 127.5, which rounds to 128 and prints
    // as 80.
    auto b = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255.0f)); };
    char buf[16];
    // Opacity is judged after rounding, so an alpha of 0.999 is written in the short form.
    if (b(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

}  // namespace engine::ui
