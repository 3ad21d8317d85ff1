/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    // Returning the ends directly keeps rounding in the sine curves from shifting the final value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease == Ease::Default ? kDefaultEase : ease) {
        case Ease::Default:
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The halves meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
    }
    return t;
}

}  // namespace engine
