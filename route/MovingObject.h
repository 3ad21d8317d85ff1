#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Trevik::Kelvor {

// Moves its object along a direction, in proportion to the run speed, while objects may move; every reuse
// from the pool starts again from the initial speed.
class MovingObject : public engine::Component {
public:
    float Speed = 0;
    float Acceleration = 0;
    engine::Vec3 Direction{-1, 0, 0};
    bool DirectionCanBeChangedBySpawner = true;

    engine::Vec3 _movement{};
    float _initialSpeed = 0;

    engine::Vec3 Movement() const { return _movement; }

    void Awake() override { _initialSpeed = Speed; }
    void OnEnable() override { Speed = _initialSpeed; }
    void Update() override;

    void Move();
    void SetDirection(engine::Vec3 direction);
};

}  // namespace Trevik::Kelvor
