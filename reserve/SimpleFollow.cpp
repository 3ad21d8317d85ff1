/*
 * Records the gap to its target at start, then closes part of any deviation from it each
 * LateUpdate.
 */
#include "reserve/SimpleFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace MyGame {

void SimpleFollow::Start() {
    if (engine::GameObject* t = target.get()) diff = t->transform().position() - transform().position();
}

void SimpleFollow::LateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const engine::Vec3 own = transform().position();
    const engine::Vec3 want = t->transform().position() - diff;
    // Speed 1 and a 0.02 s frame cover 2%; the upper clamp prevents overshoot.
    transform().SetPosition(own + (want - own) * std::clamp(engine::Time::deltaTime * followSpeed, 0.0f, 1.0f));
}

}  // namespace MyGame
