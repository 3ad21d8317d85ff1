/*
 * Closes part of the sideways gap to the target each frame, leaving the camera's y and z as they
 * are.
 */
#include "reserve/CameraController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/GameObject.h"

namespace MyGame {

void CameraController::LateUpdate() {
    engine::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    const float tx = t->position().x;
    engine::Vec3 own = transform().position();
    // With the target at x = -2, a camera at 1 follows, while one at -0.25 or further left holds
    // still.
    const bool follow = (tx < 0 && own.x > -0.25f) || (tx > 0 && own.x < 0.25f) || tx == 0;
    if (!follow) return;
    // The clamp keeps a long frame from carrying the camera past its goal.
    own.x += (tx + offset.x - own.x) * std::clamp(smoothSpeed * engine::Time::deltaTime, 0.0f, 1.0f);
    transform().SetPosition(own);
}

}  // namespace MyGame
