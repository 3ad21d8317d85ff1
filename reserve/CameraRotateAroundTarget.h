#pragma once
#include "engine/core/Component.h"

namespace MyGame {

// A keyboard orbit around a target: A zooms in (down to minimumDistance), S zooms out, the camera circles the
// target about the world's up axis, the up and down arrows raise and lower it within yOffsetMax of the target,
// and it always looks at the target.
class CameraRotateAroundTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // its transform is followed
    float zoomSpeed = 10;
    float minimumDistance = 1;
    float rotateSpeed = 50;  // degrees per second
    float verticalMoveSpeed = 10;
    float yOffsetMax = 3;

    void Start() override;
    void Update() override;
};

}  // namespace MyGame
