#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace MyGame {

// Keeps exactly the offset to the player it started with.
class SimpleJustFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Vec3 offset{};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace MyGame
