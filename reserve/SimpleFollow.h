#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace MyGame {

// Trails its target at the distance it started from, closing the gap by followSpeed per second.
class SimpleFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float followSpeed = 1;
    engine::Vec3 diff{};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace MyGame
