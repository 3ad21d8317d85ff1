#pragma once
#include "engine/core/Component.h"

namespace engine {
class NavMeshAgent;
}

namespace MyGame {

// Sends the navigation agent on its object after the first car, every frame.
class FollowPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> firstCar;
    engine::Ref<engine::NavMeshAgent> agent;

    void Start() override;
    void Update() override;
};

}  // namespace MyGame
