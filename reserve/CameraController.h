#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace MyGame {

// Eases the camera's x towards its target's x (plus the offset's x) once all updates have run, but only while
// the camera is on the near side of the middle for the target's side.
class CameraController : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // its transform is followed
    float smoothSpeed = 0.125f;
    engine::Vec3 offset{};  // only x is used

    void LateUpdate() override;
};

}  // namespace MyGame
