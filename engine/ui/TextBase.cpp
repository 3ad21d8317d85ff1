#include "engine/ui/TextBase.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

bool TextBase::InputsMatch() const {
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
    return {s.x, enableAutoSizing ? s.y : 0};
}

void TextBase::Validate() {
    TakeInputs();
    const Vec2 box = Box();
    if (valid_ && box == box_) return;
    box_ = box;
    std::string shown = displayText();
    if (shown != shown_ || version_ == 0) {
        shown_ = std::move(shown);
        ++contentVersion_;
    }
    size_ = enableAutoSizing ? AutoSize(box) : fontSize;
    linesValid_ = false;
    widthValid_ = false;
    valid_ = true;
    ++version_;
}

std::vector<std::string> TextBase::LinesAt(float size, float maxWidth) const {
    return TextMetrics::Lines(shown_, size, wrap ? maxWidth : 0, font, fontStyle);
}

float TextBase::HeightOf(size_t lineCount, float size) const {
    if (lineCount == 0) return 0;
    float lh = TextMetrics::LineHeight(size, font);
    return lh + static_cast<float>(lineCount - 1) * lh * lineSpacing;
}

float TextBase::AutoSize(Vec2 box) const {
    float lo = std::min(fontSizeMin, fontSizeMax), hi = std::max(fontSizeMin, fontSizeMax);
    for (float s = std::floor(hi); s > lo; s -= 1) {
        auto lines = LinesAt(s, box.x);
        bool fits = HeightOf(lines.size(), s) <= box.y;
        for (auto& l : lines)
            if (TextMetrics::Width(l, s, font, fontStyle) > box.x) fits = false;
        if (fits) return s;
    }
    return lo;
}

const std::string& TextBase::shownText() {
    Validate();
    return shown_;
}

float TextBase::renderedFontSize() {
    Validate();
    return size_;
}

const std::vector<std::string>& TextBase::Lines() {
    Validate();
    if (!linesValid_) {
        lines_ = LinesAt(size_, box_.x);
        linesValid_ = true;
    }
    return lines_;
}

float TextBase::preferredWidth() {
    Validate();
    if (!widthValid_) {
        float w = 0;
        for (auto& l : TextMetrics::Lines(shown_, size_, 0, font, fontStyle))
            w = std::max(w, TextMetrics::Width(l, size_, font, fontStyle));
        width_ = w;
        widthValid_ = true;
    }
    return width_;
}

float TextBase::preferredHeight() { return HeightOf(Lines().size(), renderedFontSize()); }

uint64_t TextBase::layoutVersion() {
    Validate();
    return version_;
}

uint64_t TextBase::contentVersion() {
    Validate();
    return contentVersion_;
}

}  // namespace engine::ui
