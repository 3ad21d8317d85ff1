#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextTypes.h"

namespace engine::ui {

// What the plain and the rich text widgets share. Lines break at "\n" and, with `wrap`, where the
// rectangle's width ends.
class TextBase : public Graphic {
public:
    std::string text;
    float fontSize = 32;
    std::string font;  // empty: the default font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    // Auto-size: the largest whole size from fontSizeMax down to fontSizeMin whose lines fit the rectangle.
    bool enableAutoSizing = false;
    float fontSizeMin = 10;
    float fontSizeMax = 72;

    void SetText(std::string t) { text = std::move(t); }
    // The text as shown, without markup.
    virtual std::string displayText() const { return text; }

    float renderedFontSize();
    std::vector<std::string> Lines();
    // The size the text would need: its widest line unwrapped, and the height of its lines at the
    // rectangle's width.
    float preferredWidth();
    float preferredHeight();

private:
    std::vector<std::string> LinesAt(float size, float maxWidth) const;
    float HeightOf(size_t lineCount, float size) const;
};

}  // namespace engine::ui
