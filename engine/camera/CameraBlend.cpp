/*
 * Maps linear blend progress onto a style's curve, clamping first so that progress outside 0..1
 * cannot overshoot.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/Math.h"

namespace engine {

float CameraBlendDefinition::Ease(float t) const {
    t = Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1;
        case CameraBlendStyle::Linear: return t;
        // Flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156.
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
    }
    return t;
}

}  // namespace engine
