#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ColorGradient.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

// A stretch of rich text with one style.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<float> size;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// The rich text widget: markup (<color=#RRGGBB>, <size=N>, <b>, <i>, <br>) and a colour-gradient preset
// that tints the whole text. Unknown tags show as written.
class RichText : public TextBase {
public:
    std::optional<ColorGradient> colorGradientPreset;
    bool enableVertexGradient = false;
    bool richText = true;

    // Takes the registered preset of that name; false (and no change) when there is none.
    bool SetColorGradientPreset(std::string_view presetName);
    void SetColorGradientPreset(const ColorGradient& preset) {
        colorGradientPreset = preset;
        enableVertexGradient = true;
    }

    std::string displayText() const override;
    std::vector<TextRun> Runs() const;
    static std::vector<TextRun> ParseMarkup(std::string_view text);

    RichText* AsRich() override { return this; }

protected:
    bool ReadsMarkup() const override { return richText; }
};

}  // namespace engine::ui
