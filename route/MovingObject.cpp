/*
 * Steps an object along its direction each frame and then raises its speed, while scenery may
 * move.
 */
#include "route/MovingObject.h"

#include "engine/core/Core.h"
#include "route/SceneryMotion.h"

namespace Trevik::Kelvor {

void MovingObject::Update() {
    if (SceneryMotion::CanMove()) Move();
}

void MovingObject::Move() {
    const float dt = engine::Time::deltaTime;
    // Speed 50 at run factor 2 and a 0.02 s frame gives 5 * 2 * 0.02 = 0.2 units.
    _movement = Direction * (Speed / 10) * SceneryMotion::SpeedFactor() * dt;
    transform().SetPosition(transform().position() + _movement);
    Speed += Acceleration * dt;
}

void MovingObject::SetDirection(engine::Vec3 direction) {
    if (DirectionCanBeChangedBySpawner) Direction = direction;
}

}  // namespace Trevik::Kelvor
