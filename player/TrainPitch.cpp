#include "player/TrainPitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"

namespace Trevik::Kelvor {

void TrainPitch::LateUpdate() {
    engine::Transform* parent = transform().parent();
    const auto* body = parent ? parent->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    const float vy = body ? body->velocity.y : 0;
    const float target = std::clamp(vy * DegreesPerSpeed, -MaximumDegrees, MaximumDegrees);
    const float dt = engine::Time::deltaTime;
    // A long frame lands on the target instead of overshooting it.
    pitch_ += (target - pitch_) * (Smoothing > 0 ? 1 - std::exp(-dt / Smoothing) : 1.0f);
    // The train runs along +x: turning about z lifts its front nose.
    transform().localRotation = engine::Quat::Euler(0, 0, pitch_);
}

}  // namespace Trevik::Kelvor
