#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

// Four corner colours a rich text is tinted with ("Nice Safe!" and "Excellent!" styles). Presets are
// registered by name when a scene or template is built, and looked up by name.
struct ColorGradient {
    std::string name;
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();

    bool operator==(const ColorGradient&) const = default;

    static void Register(const ColorGradient& preset);
    // nullptr when no preset has that name.
    static const ColorGradient* Find(std::string_view name);
    static void ClearPresets();
};

}  // namespace engine::ui
