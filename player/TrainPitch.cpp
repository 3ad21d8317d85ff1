#include "player/TrainPitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "player/TrainCars.h"

namespace Trevik::Kelvor {

void TrainPitch::LateUpdate() {
    engine::Transform* parent = transform().parent();
    const auto* body = parent ? parent->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    const float vy = body ? body->velocity.y : 0;
    const float target = std::clamp(vy * DegreesPerSpeed, -MaximumDegrees, MaximumDegrees);
    const float dt = engine::Time::deltaTime;
    // Frozen time (a pause, the replay of a hit, which poses the model itself) moves nothing and learns nothing:
    // the runner posed back from a replay is no lane change.
    if (dt <= 0 || engine::Time::timeScale == 0) return;
    // A long frame lands on the target instead of overshooting it.
    const float ease = Smoothing > 0 ? 1 - std::exp(-dt / Smoothing) : 1.0f;
    pitch_ += (target - pitch_) * ease;
    // The sideways speed of the runner; a jump of more than two lanes in a frame is a respawn, not a change.
    const float z = parent ? parent->position().z : 0;
    const float moved = seen_ ? z - lastZ_ : 0;
    const float sideways = dt > 0 && std::abs(moved) < 6 ? moved / dt : 0;
    lastZ_ = z;
    seen_ = true;
    lean_ += (LeanFor(sideways, LeanPerSpeed, MaximumLean) - lean_) * ease;
    // The train runs along +x: turning about z lifts its front nose, about x leans it.
    transform().localRotation = engine::Quat::Euler(lean_, 0, pitch_);
}

}  // namespace Trevik::Kelvor
