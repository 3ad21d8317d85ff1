#pragma once
#include <cstdint>
#include <string_view>

// Scenery of a track panel. The names double as the names of obstacle patterns and ground objects.
enum class StageType : std::int32_t {
    None = 0,
    MegaCity = 1,
    City = 2,
    Town = 3,
    Field = 4,
    Mountain = 5,
    SeaSide = 6,
    Tunnel = 7,
    River = 8,
};

// "MegaCity", "Tunnel", ...; the empty text for a value outside the enumeration.
inline std::string_view StageTypeName(StageType type) {
    switch (type) {
        case StageType::None: return "None";
        case StageType::MegaCity: return "MegaCity";
        case StageType::City: return "City";
        case StageType::Town: return "Town";
        case StageType::Field: return "Field";
        case StageType::Mountain: return "Mountain";
        case StageType::SeaSide: return "SeaSide";
        case StageType::Tunnel: return "Tunnel";
        case StageType::River: return "River";
    }
    return {};
}
