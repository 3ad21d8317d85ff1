#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene-wide look: fog, ambient light and the gradient sky that cameras clearing to the skybox show.
struct RenderSettingsValues {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;        // exponential modes
    float fogStartDistance = 0;      // linear mode
    float fogEndDistance = 300;      // linear mode
    Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    float ambientIntensity = 1;
    Color skyTopColor{0.32f, 0.55f, 0.90f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.95f, 1};
    Color skyBottomColor{0.45f, 0.45f, 0.45f, 1};
};

// Class-wide render settings of the current world (a new world starts from the defaults above). Read and
// write through the references: RenderSettings::fogDensity() = 0.02f.
class RenderSettings {
public:
    static RenderSettingsValues& values();

    static bool& fog() { return values().fog; }
    static FogMode& fogMode() { return values().fogMode; }
    static Color& fogColor() { return values().fogColor; }
    static float& fogDensity() { return values().fogDensity; }
    static float& fogStartDistance() { return values().fogStartDistance; }
    static float& fogEndDistance() { return values().fogEndDistance; }
    static Color& ambientLight() { return values().ambientLight; }
    static float& ambientIntensity() { return values().ambientIntensity; }
    static Color& skyTopColor() { return values().skyTopColor; }
    static Color& skyHorizonColor() { return values().skyHorizonColor; }
    static Color& skyBottomColor() { return values().skyBottomColor; }

    // How much of a surface's colour survives the fog at `distance` (1: clear, 0: all fog), by the mode.
    static float FogFactor(const RenderSettingsValues& settings, float distance);
};

}  // namespace engine
