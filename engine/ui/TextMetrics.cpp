/*
 * Measures text and breaks it into lines, through an installed measurer or, where none is set,
 * through fixed em widths per character. The two hooks and the version counter are shared by all
 * callers, so a new measurer changes every later result. Line breaking splits at line feeds, then
 * copies a paragraph, trims it if it fits, or joins its pieces greedily until the next one would
 * overflow.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/core/Utf8.h"

namespace engine::ui {

namespace {
// A function-local static is made on first use, so a measurer can be installed even while other
// globals are still being initialised.
TextMetrics::WidthFunction& WidthHook() {
    static TextMetrics::WidthFunction f;
    return f;
}
TextMetrics::LineHeightFunction& LineHook() {
    static TextMetrics::LineHeightFunction f;
    return f;
}

uint64_t gMeasureVersion = 1;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Words, single wide characters and runs of spaces: the pieces a line may break between.
std::vector<std::u32string> Pieces(const std::u32string& s) {
    std::vector<std::u32string> out;
    for (size_t i = 0; i < s.size();) {
        size_t j = i + 1;
        // Spaces are tested first, so U+3000 joins a run of spaces whatever IsWide says of it. "ab
        // cd" gives "ab", "  " and "cd"; a wide character leaves j at i + 1 and stays alone.
        if (IsSpace(s[i])) {
            while (j < s.size() && IsSpace(s[j])) ++j;
        } else if (!Utf8::IsWide(s[i])) {
            while (j < s.size() && !IsSpace(s[j]) && !Utf8::IsWide(s[j])) ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

void TrimTrailingSpaces(std::u32string& s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
}
}  // namespace

void TextMetrics::SetMeasurer(WidthFunction width, LineHeightFunction lineHeight) {
    WidthHook() = std::move(width);
    LineHook() = std::move(lineHeight);
    ++gMeasureVersion;
}

uint64_t TextMetrics::version() { return gMeasureVersion; }

void TextMetrics::ResetMeasurer() { SetMeasurer(nullptr, nullptr); }

// "ab c" at size 20 gives (3 * 0.55 + 0.28) * 20 = 38.6. Line breaks add nothing, so text of
// several lines measures as their sum, not as the widest.
float TextMetrics::ApproximateWidth(std::string_view utf8, float fontSize) {
    float em = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = Utf8::Next(utf8, pos);
        if (c == U'\n' || c == U'\r') continue;
        em += Utf8::IsWide(c) ? 1.0f : (IsSpace(c) ? 0.28f : 0.55f);
    }
    return em * fontSize;
}

float TextMetrics::Width(std::string_view utf8, float fontSize, const std::string& font, FontStyle style) {
    if (WidthHook()) return WidthHook()(utf8, fontSize, font, style);
    return ApproximateWidth(utf8, fontSize);
}

float TextMetrics::LineHeight(float fontSize, const std::string& font) {
    if (LineHook()) return LineHook()(fontSize, font);
    return fontSize * 1.2f;
}

std::vector<std::string> TextMetrics::Lines(std::string_view utf8, float fontSize, float maxWidth,
                                            const std::string& font, FontStyle style) {
    std::vector<std::string> lines;
    Lines(utf8, fontSize, maxWidth, font, style, lines);
    return lines;
}

void TextMetrics::Lines(std::string_view utf8, float fontSize, float maxWidth, const std::string& font,
                        FontStyle style, std::vector<std::string>& out) {
    size_t count = 0;
    // Reuses the strings already in `out` before adding new ones; count is how many are used so
    // far. Each is cleared on the way, so utf8 must not point into `out`.
    auto next = [&]() -> std::string& {
        if (count == out.size()) out.emplace_back();
        std::string& line = out[count++];
        line.clear();
        return line;
    };
    auto width = [&](const std::u32string& s) { return Width(Utf8::Encode(s), fontSize, font, style); };
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string_view para =
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0) {
            next().assign(para);
        } else if (Width(para, fontSize, font, style) <= maxWidth) {
            // A paragraph that fits is one line, without its trailing spaces: what breaking it would give.
            std::string_view line = para;
            // Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of the last
            // character, since a space may be U+3000, which takes three bytes.
            while (!line.empty()) {
                size_t pos = line.size() - 1;
                while (pos > 0 && (static_cast<unsigned char>(line[pos]) & 0xC0) == 0x80) --pos;
                size_t at = pos;
                if (!IsSpace(Utf8::Next(line, at))) break;
                line.remove_suffix(line.size() - pos);
            }
            next().assign(line);
        } else {
            std::u32string line;
            bool any = false;
            for (auto& piece : Pieces(Utf8::Decode(para))) {
                if (line.empty() && IsSpace(piece[0]) && any) continue;  // no leading spaces on wrapped lines
                // At size 10 with the approximate widths and maxWidth 30, "aa bb " is 27.6 and
                // "cc" would make it 38.6, so "aa bb" goes out and "cc" starts the next line.
                std::u32string candidate = line + piece;
                if (line.empty() || width(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    TrimTrailingSpaces(line);
                    next() = Utf8::Encode(line);
                    line = IsSpace(piece[0]) ? std::u32string{} : piece;
                }
                // A single piece too wide for a line of its own breaks between characters.
                while (line.size() > 1 && width(line) > maxWidth) {
                    // At least one character goes out per round, so the loop ends even when one
                    // character is wider than maxWidth. At size 10 and maxWidth 12, "abcde"
                    // becomes "ab", "cd", "e": two characters take 11, three 16.5.
                    size_t fit = 1;
                    while (fit + 1 < line.size() && width(line.substr(0, fit + 1)) <= maxWidth) ++fit;
                    next() = Utf8::Encode(line.substr(0, fit));
                    line.erase(0, fit);
                }
                any = true;
            }
            TrimTrailingSpaces(line);
            next() = Utf8::Encode(line);
        }
        // Tested after the paragraph is written, so empty text gives one empty line and text
        // ending in '\n' gets an empty last line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.resize(count);
}

}  // namespace engine::ui
