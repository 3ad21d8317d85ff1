#pragma once
#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// Tilts a runner's model (a child of the runner) about its width with the body's vertical speed: nose up as
// it takes off, level at the top, nose down as it comes down, settling back level once it has landed; and
// leans it about its length into a lane change. Only
// the model turns; the runner's own place and collider stay as they are.
class TrainPitch : public engine::Component {
public:
    // Degrees per unit of vertical speed, and the most either way.
    float DegreesPerSpeed = 0.55f;
    float MaximumDegrees = 7;
    // Time constant of the tilt, in seconds.
    float Smoothing = 0.07f;
    // The lean into a lane change: degrees per unit of sideways speed, and the most.
    float LeanPerSpeed = 0.5f;
    float MaximumLean = 8;

    void LateUpdate() override;
    float pitch() const { return pitch_; }
    float lean() const { return lean_; }

private:
    float pitch_ = 0, lean_ = 0;
    float lastZ_ = 0;
    bool seen_ = false;
};

}  // namespace Trevik::Kelvor
