/*
 * Stores the offset from the player at start and reapplies it each LateUpdate; without a player it
 * stays put.
 */
#include "reserve/SimpleJustFollow.h"

#include "engine/core/GameObject.h"

namespace MyGame {

void SimpleJustFollow::Start() {
    if (engine::GameObject* p = player.get()) offset = transform().position() - p->transform().position();
}

void SimpleJustFollow::LateUpdate() {
    if (engine::GameObject* p = player.get()) transform().SetPosition(p->transform().position() + offset);
}

}  // namespace MyGame
