/*
 * Looks the agent up once at start, then gives it the car's current position each frame, doing
 * nothing while either is missing.
 */
#include "reserve/FollowPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace MyGame {

void FollowPlayer::Start() { agent = GetComponent<engine::NavMeshAgent>(); }

void FollowPlayer::Update() {
    engine::NavMeshAgent* a = agent.get();
    engine::GameObject* car = firstCar.get();
    if (a && car) a->SetDestination(car->transform().position());
}

}  // namespace MyGame
