#pragma once
#include <string>

namespace Trevik::Kelvor {

// The HUD's popups as the pieces of a run below it show them (an obstacle's points, a near miss). The HUD's
// own translation unit sets them as it is linked in; with no HUD they show nothing, as the HUD's own do.
struct RunPopups {
    static inline void (*pointsAdd)(const std::string& text) = nullptr;
    static inline void (*nearMiss)(const std::string& points, const std::string& message, bool close) = nullptr;

    static void ShowPointsAdd(const std::string& text) {
        if (pointsAdd) pointsAdd(text);
    }
    static void ShowNearMiss(const std::string& points, const std::string& message, bool close) {
        if (nearMiss) nearMiss(points, message, close);
    }
};

}  // namespace Trevik::Kelvor
