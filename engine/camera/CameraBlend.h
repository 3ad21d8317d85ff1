#pragma once
#include <string>

namespace engine {

enum class CameraBlendStyle { Cut, Linear, EaseInOut, EaseIn, EaseOut };

// How the brain moves from one live virtual camera to the next. The default, 1 s ease-in-out, glides
// between the lane views without a jolt at either end and is over before the next panel's gate.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 1.0f;

    bool isCut() const { return style == CameraBlendStyle::Cut || time <= 0; }
    // Eased progress for linear progress t (clamped to 0..1); exactly 0 and 1 at the ends.
    float Ease(float t) const;
};

// A blend for one pair of cameras, by the names of their objects; an empty name stands for any camera.
struct CameraCustomBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

}  // namespace engine
