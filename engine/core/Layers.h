#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// The named layer table. Layers are indices 0..31; masks are bit sets of them.
class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;
    static constexpr int CharacterSelectionUI = 9;

    // -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // The empty text for an unnamed layer.
    static std::string_view LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Everything = 0xffffffffu;
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine
