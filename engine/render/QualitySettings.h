#pragma once

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualitySettingsValues {
    // How far from the camera shadows are drawn, world units.
    float shadowDistance = 50;
    // The most any light may do: HardOnly draws soft shadows hard.
    ShadowQuality shadows = ShadowQuality::All;
};

// Class-wide quality settings of the current world, reset with it: QualitySettings::shadowDistance() = 150.
class QualitySettings {
public:
    static QualitySettingsValues& values();
    static float& shadowDistance() { return values().shadowDistance; }
    static ShadowQuality& shadows() { return values().shadows; }
};

}  // namespace engine
