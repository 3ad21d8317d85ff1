#pragma once
#include <cstdint>

namespace MyGame {

// What the comfort settings make of the run's look, read from the preferences once and kept: the run asks for
// it every frame, so it must cost a number compare, not a preference lookup. Read anew when a scene starts
// (Reload) and whenever a setter has changed something since the last read.
struct ComfortLook {
    bool reduceMotion = false;
    bool highContrast = false;
    bool colorSafe = false;
    float motion = 1;     // share of the camera shake and the bright flashes that is kept
    float textScale = 1;  // every HUD text's size is multiplied by this
    std::uint32_t revision = 0;
};

class Comfort {
public:
    // The look as the settings stand now.
    static const ComfortLook& Current();
    // Reads the preferences again whatever the revision says (a scene start).
    static void Reload();

    // The hit blink: the standard one flips the meshes every 0.08 s; the gentle one keeps them shown and dips
    // their brightness twice a second, over the same length of time.
    static constexpr float kStandardBlinkStep = 0.08f;
    static constexpr float kStandardBlinkHz = 1.0f / (2 * kStandardBlinkStep);
    static constexpr float kGentleBlinkHz = 2.0f;
    static constexpr float kGentleBlinkDip = 0.45f;  // darkest point: the colour times 1 - dip
    static float BlinkHz() { return Current().reduceMotion ? kGentleBlinkHz : kStandardBlinkHz; }
};

}  // namespace MyGame
