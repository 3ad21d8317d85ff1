#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextTypes.h"

namespace engine::ui {

// How wide text is, for wrapping, auto-sizing and preferred sizes. The desktop platform installs its font
// renderer's measure; headless (and until then) an approximation is used: 0.55 em per narrow character,
// 0.28 em per space, 1 em per wide (Japanese) character, lines 1.2 em apart.
class TextMetrics {
public:
    using WidthFunction =
        std::function<float(std::string_view utf8, float fontSize, const std::string& font, FontStyle style)>;
    using LineHeightFunction = std::function<float(float fontSize, const std::string& font)>;

    static void SetMeasurer(WidthFunction width, LineHeightFunction lineHeight);
    static void ResetMeasurer();
    // Moves on with every change of the measure: text laid out with an older one is laid out again.
    static uint64_t version();

    static float Width(std::string_view utf8, float fontSize, const std::string& font = {},
                       FontStyle style = FontStyle::Normal);
    static float LineHeight(float fontSize, const std::string& font = {});
    static float ApproximateWidth(std::string_view utf8, float fontSize);

    // The text broken into lines: at every line break, and where a line would grow wider than maxWidth
    // (maxWidth <= 0: no wrapping) between words or between wide characters. A word wider than the line
    // on its own is broken between characters.
    static std::vector<std::string> Lines(std::string_view utf8, float fontSize, float maxWidth,
                                          const std::string& font = {}, FontStyle style = FontStyle::Normal);
    // The same lines written into `out`, whose strings keep their capacity: a text that changes every
    // frame (a counter) breaks into lines without allocating once its strings are large enough.
    static void Lines(std::string_view utf8, float fontSize, float maxWidth, const std::string& font,
                      FontStyle style, std::vector<std::string>& out);
};

}  // namespace engine::ui
