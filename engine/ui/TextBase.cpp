#include "engine/ui/TextBase.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

std::vector<std::string> TextBase::LinesAt(float size, float maxWidth) const {
    return TextMetrics::Lines(displayText(), size, wrap ? maxWidth : 0, font, fontStyle);
}

float TextBase::HeightOf(size_t lineCount, float size) const {
    if (lineCount == 0) return 0;
    float lh = TextMetrics::LineHeight(size, font);
    return lh + static_cast<float>(lineCount - 1) * lh * lineSpacing;
}

float TextBase::renderedFontSize() {
    if (!enableAutoSizing) return fontSize;
    Vec2 box = rectTransform().size();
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

std::vector<std::string> TextBase::Lines() { return LinesAt(renderedFontSize(), rectTransform().size().x); }

float TextBase::preferredWidth() {
    float w = 0;
    float s = renderedFontSize();
    for (auto& l : TextMetrics::Lines(displayText(), s, 0, font, fontStyle))
        w = std::max(w, TextMetrics::Width(l, s, font, fontStyle));
    return w;
}

float TextBase::preferredHeight() {
    float s = renderedFontSize();
    return HeightOf(LinesAt(s, rectTransform().size().x).size(), s);
}

}  // namespace engine::ui
