#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

// Finds widgets by their scene-object name, for scripted taps ("tap-on StartButton").
class WidgetLocator {
public:
    // The screen point (pixels, origin bottom-left) at the centre of the topmost active widget named `name`
    // under an active canvas; nothing when there is none.
    static std::optional<Vec2> ScreenCentre(std::string_view name);
};

}  // namespace engine::ui
