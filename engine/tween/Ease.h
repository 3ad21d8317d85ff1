#pragma once

namespace engine {

// Easing curves of value animations. `Default` is the curve used when none is chosen: OutQuad (fast start,
// gentle landing), the usual choice for interface motion and count-ups.
enum class Ease {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for progress t in [0, 1] (clamped). Exactly 0 at t <= 0 and exactly 1 at t >= 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
