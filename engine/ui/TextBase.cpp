/*
 * Keeps a text's layout and rebuilds it only when an input or the used part of the rectangle has
 * changed. Each query goes through layout(), which compares the public fields with a saved copy,
 * refreshes the shown string and picks the font size. Broken lines and the preferred width are
 * computed later, on first request, and are dropped whenever the layout is rebuilt.
 */
#include "engine/ui/TextBase.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

bool TextBase::InputsMatch() const {
    // The numbers are compared before the strings, so most changes of settings are found without
    // reading the text.
    return inputsKnown_ && in_.fontSize == fontSize && in_.fontStyle == fontStyle && in_.lineSpacing == lineSpacing &&
           in_.wrap == wrap && in_.autoSize == enableAutoSizing && in_.fontSizeMin == fontSizeMin &&
           in_.fontSizeMax == fontSizeMax && in_.measure == TextMetrics::version() && in_.markup == ReadsMarkup() &&
           in_.text == text && in_.font == font;
}

void TextBase::TakeInputs() {
    if (InputsMatch()) return;
    in_.text = text;
    in_.markup = ReadsMarkup();
    in_.fontSize = fontSize;
    in_.font = font;
    in_.fontStyle = fontStyle;
    in_.lineSpacing = lineSpacing;
    in_.wrap = wrap;
    in_.autoSize = enableAutoSizing;
    in_.fontSizeMin = fontSizeMin;
    in_.fontSizeMax = fontSizeMax;
    in_.measure = TextMetrics::version();
    inputsKnown_ = true;
    // Counted apart from valid_, so TakeLayoutInputs still reports a change that layout() has
    // already absorbed.
    ++inputsVersion_;
    valid_ = false;
}

bool TextBase::TakeLayoutInputs() {
    TakeInputs();
    const bool changed = inputsVersion_ != inputsTaken_;
    inputsTaken_ = inputsVersion_;
    return changed;
}

// Only what the layout reads: the width when lines wrap or the size is fitted, the height when fitted.
Vec2 TextBase::Box() {
    if (!wrap && !enableAutoSizing) return {};
    Vec2 s = rectTransform().size();
    // The height stays 0 without auto-sizing, so a change of height alone does not rebuild the
    // layout.
    return {s.x, enableAutoSizing ? s.y : 0};
}

const TextLayout& TextBase::layout() {
    TakeInputs();
    const Vec2 box = Box();
    if (valid_ && box == box_) return laid_;
    box_ = box;
    // Text without a tag is shown as it stands: compared and copied in place, so a changing counter keeps
    // the string's capacity.
    if (!ReadsMarkup() || text.find('<') == std::string::npos) {
        // Version 0 means no layout exists yet; testing it counts the first content even when the
        // text is empty.
        if (text != laid_.shown || laid_.version == 0) {
            laid_.shown = text;
            ++laid_.content;
        }
    } else if (std::string shown = displayText(); shown != laid_.shown || laid_.version == 0) {
        laid_.shown = std::move(shown);
        ++laid_.content;
    }
    laid_.size = enableAutoSizing ? AutoSize(box) : fontSize;
    // The lines and width depend on the size just chosen, so both must be measured again.
    linesValid_ = false;
    widthValid_ = false;
    valid_ = true;
    ++laid_.version;
    return laid_;
}

void TextBase::LinesAt(float size, float maxWidth, std::vector<std::string>& out) const {
    TextMetrics::Lines(laid_.shown, size, wrap ? maxWidth : 0, font, fontStyle, out);
}

float TextBase::HeightOf(size_t lineCount, float size) const {
    if (lineCount == 0) return 0;
    float lh = TextMetrics::LineHeight(size, font);
    // The first line takes its full height and lineSpacing scales the rest: three lines of height
    // 40 at spacing 1.5 need 40 + 2 * 40 * 1.5 = 160.
    return lh + static_cast<float>(lineCount - 1) * lh * lineSpacing;
}

float TextBase::AutoSize(Vec2 box) const {
    float lo = std::min(fontSizeMin, fontSizeMax), hi = std::max(fontSizeMin, fontSizeMax);
    // With limits 10 and 72 this tries 72 down to 11; 10 is returned untested, so text too large
    // for the box still gets the smallest size.
    for (float s = std::floor(hi); s > lo; s -= 1) {
        std::vector<std::string>& lines = trial_;
        LinesAt(s, box.x, lines);
        bool fits = HeightOf(lines.size(), s) <= box.y;
        // Height alone is not enough: with wrap off, a line can be wider than the box.
        for (auto& l : lines)
            if (TextMetrics::Width(l, s, font, fontStyle) > box.x) fits = false;
        if (fits) return s;
    }
    return lo;
}

const std::vector<std::string>& TextBase::Lines() {
    // Must come before the flag is read, because a rebuild clears linesValid_.
    const TextLayout& l = layout();
    if (!linesValid_) {
        LinesAt(l.size, box_.x, lines_);
        linesValid_ = true;
    }
    return lines_;
}

float TextBase::preferredWidth() {
    const TextLayout& l = layout();
    if (!widthValid_) {
        float w = 0;
        // Passing width 0 breaks only at the text's own line ends, whatever wrap says.
        TextMetrics::Lines(l.shown, l.size, 0, font, fontStyle, trial_);
        for (const std::string& line : trial_)
            w = std::max(w, TextMetrics::Width(line, l.size, font, fontStyle));
        width_ = w;
        widthValid_ = true;
    }
    return width_;
}

float TextBase::preferredHeight() { return HeightOf(Lines().size(), renderedFontSize()); }

}  // namespace engine::ui
