#pragma once
#include <cstdint>
#include <string_view>

// Camera position of a track panel or a moment of the run.
enum class CamPos : std::int32_t { None = 0, L = 1, R = 2, Center = 3, Top = 4, Around = 5, Tunnel = 6 };

// "None", "L", ...; the empty text for a value outside the enumeration.
inline std::string_view CamPosName(CamPos pos) {
    switch (pos) {
        case CamPos::None: return "None";
        case CamPos::L: return "L";
        case CamPos::R: return "R";
        case CamPos::Center: return "Center";
        case CamPos::Top: return "Top";
        case CamPos::Around: return "Around";
        case CamPos::Tunnel: return "Tunnel";
    }
    return {};
}
