#pragma once
#include "engine/core/Component.h"

namespace MyGame {

// Fits the camera on its object into a 16:9 landscape frame, with bars on the longer sides, once, and goes.
class CameraScript : public engine::Component {
public:
    static constexpr float kShape = 0.5625f;  // 9 / 16
    void Awake() override;
};

}  // namespace MyGame
