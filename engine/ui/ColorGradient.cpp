/*
 * Keeps gradient presets in one shared map, where registering a name again replaces its preset.
 */
#include "engine/ui/ColorGradient.h"

#include <map>

#include "engine/core/ProcessState.h"

namespace engine::ui {

namespace {
std::map<std::string, ColorGradient, std::less<>>& Presets() {
    static std::map<std::string, ColorGradient, std::less<>> m;
    return m;
}
const bool registered = ProcessState::Register("ColorGradient", &ColorGradient::ClearPresets);
}  // namespace

void ColorGradient::Register(const ColorGradient& preset) { Presets()[preset.name] = preset; }

// Map entries do not move, so the pointer stays valid until ClearPresets.
const ColorGradient* ColorGradient::Find(std::string_view name) {
    auto it = Presets().find(name);
    return it == Presets().end() ? nullptr : &it->second;
}

void ColorGradient::ClearPresets() { Presets().clear(); }

}  // namespace engine::ui
