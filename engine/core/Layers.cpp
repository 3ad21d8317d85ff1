/*
 * Translates between layer names and indices by scanning a small constant table, and combines
 * names into bit masks.
 */
#include "engine/core/Layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 4> kLayers{{
    {LayerMask::Default, "Default"},
    {LayerMask::UI, "UI"},
    {LayerMask::Ground, "Ground"},
    {LayerMask::CharacterSelectionUI, "CharacterSelectionUI"},
}};
}

int LayerMask::NameToLayer(std::string_view name) {
    for (auto& [i, n] : kLayers)
        if (n == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    for (auto& [i, n] : kLayers)
        if (i == layer) return n;
    return {};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // {"UI", "Ground"} sets bits 5 and 8, giving 0x120. An unknown name yields -1, which Bit turns
    // into 0, so it adds nothing.
    for (auto n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
