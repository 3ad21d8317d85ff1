#pragma once
#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// Tilts a runner's model (a child of the runner) about its width with the body's vertical speed: nose up as
// it takes off, level at the top, nose down as it comes down, settling back level once it has landed. Only
// the model turns; the runner's own place and collider stay as they are.
class TrainPitch : public engine::Component {
public:
    // Degrees per unit of vertical speed, and the most either way.
    float DegreesPerSpeed = 0.55f;
    float MaximumDegrees = 7;
    // Time constant of the tilt, in seconds.
    float Smoothing = 0.07f;

    void LateUpdate() override;
    float pitch() const { return pitch_; }

private:
    float pitch_ = 0;
};

}  // namespace Trevik::Kelvor
