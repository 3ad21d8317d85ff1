#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextTypes.h"

namespace engine::ui {

class RichText;

// A text's layout as its last look found it.
struct TextLayout {
    std::string shown;     // the text as shown, without markup
    float size = 0;        // the font size it is drawn at
    uint64_t version = 0;  // moves on whenever the layout is made anew (lines, size or rectangle changed)
    uint64_t content = 0;  // moves on whenever the characters shown change
};

// What the plain and the rich text widgets share. Lines break at "\n" and, with `wrap`, where the
// rectangle's width ends.
//
// The text's layout (its size, its lines, its preferred size) is kept until something it depends on
// changes: the text, its font settings, the measure, or the rectangle's width (height, when auto-sizing).
class TextBase : public Graphic {
public:
    // Room for a line or two from the start: a text first shown in play (a popup) lays out without the heap.
    TextBase() : textRegistration_(this, UIKind::Text) { lines_.reserve(2); }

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

    // Copied into the text's own string, which keeps its capacity: a counter set every frame allocates
    // nothing. (Not string::assign: GCC 12 at -O3 warns of a false overlap in it wherever it is inlined.)
    void SetText(std::string_view t) {
        if (t.size() > text.capacity()) {
            text = std::string(t);  // cannot be part of `text`: longer than it can hold
            return;
        }
        // A part of `text` is moved before the string is cut to it.
        const size_t n = t.size();
        if (n > text.size()) text.resize(n);
        std::char_traits<char>::move(text.data(), t.data(), n);
        text.resize(n);
    }
    // The text as shown, without markup.
    virtual std::string displayText() const { return text; }
    // The layout, made anew first when something it depends on changed.
    const TextLayout& layout();
    const std::string& shownText() { return layout().shown; }

    float renderedFontSize() { return layout().size; }
    const std::vector<std::string>& Lines();
    // The size the text would need: its widest line unwrapped, and the height of its lines at the
    // rectangle's width.
    float preferredWidth();
    float preferredHeight();

    uint64_t layoutVersion() { return layout().version; }
    uint64_t contentVersion() { return layout().content; }
    // True when what sizes the text (not its rectangle) differs from the last call; the first call: true.
    bool TakeLayoutInputs();

    TextBase* AsText() override { return this; }
    virtual RichText* AsRich() { return nullptr; }

protected:
    // Markup is read from the text (it changes what is shown).
    virtual bool ReadsMarkup() const { return false; }

private:
    // Everything but the rectangle that the layout is made from.
    struct Inputs {
        std::string text;
        bool markup = false;
        float fontSize = 0;
        std::string font;
        FontStyle fontStyle = FontStyle::Normal;
        float lineSpacing = 0;
        bool wrap = false;
        bool autoSize = false;
        float fontSizeMin = 0, fontSizeMax = 0;
        uint64_t measure = 0;
    };
    bool InputsMatch() const;
    void TakeInputs();
    Vec2 Box();
    void LinesAt(float size, float maxWidth, std::vector<std::string>& out) const;
    float HeightOf(size_t lineCount, float size) const;
    float AutoSize(Vec2 box) const;

    UIRegistration textRegistration_;
    Inputs in_;
    uint64_t inputsVersion_ = 0;
    uint64_t inputsTaken_ = 0;
    bool inputsKnown_ = false;
    bool valid_ = false;
    Vec2 box_{};  // the parts of the rectangle the layout used
    TextLayout laid_;
    std::vector<std::string> lines_;
    mutable std::vector<std::string> trial_;  // lines tried while fitting or measuring; kept for their capacity
    bool linesValid_ = false;
    float width_ = 0;
    bool widthValid_ = false;
};

}  // namespace engine::ui
