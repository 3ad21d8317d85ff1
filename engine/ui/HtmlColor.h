#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

// Colours written as "#RGB", "#RRGGBB", "#RRGGBBAA" or a few names ("white", "black", "red", ...).
class HtmlColor {
public:
    static std::optional<Color> Parse(std::string_view text);
    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    static std::string Format(Color c);
};

}  // namespace engine::ui
