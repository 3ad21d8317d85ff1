/*
 * Turns a trigger contact into a pick: the colliding object must carry an enabled
 * PlayableCharacter, then the effect and sound go out and the virtual ObjectPicked runs. GoUp is
 * the shared exit for kinds that vanish. It and OnDisable both end in GoHome, with home_ as the
 * one record of where to return.
 */
#include "player/PickableObject.h"

#include "player/EffectPool.h"
#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "player/PlayableCharacter.h"

namespace Trevik::Kelvor {

namespace {
constexpr float kRiseSeconds = 0.1f;
constexpr engine::Vec3 kRise{0, 2, 0};
}  // namespace

void PickableObject::OnTriggerEnter(engine::Collider& other) { TriggerEnter(other.gameObject()); }

void PickableObject::TriggerEnter(engine::GameObject& collidingObject) {
    auto* character = collidingObject.GetComponent<PlayableCharacter>();
    if (!character || !character->enabled()) return;
    if (engine::GameObject* fx = EffectPool::Spawn(PickEffect, transform().position()))
        fx->transform().SetRotation(transform().rotation());
    if (!PickSound.empty() && MyGame::SoundManager::Instance() && !MyGame::SoundManager::IsSoundOff())
        engine::EffectPlayer::Get().Play(PickSound);
    ObjectPicked();
}

engine::Sequence PickableObject::GoUp() {
    // Only the first rise records the place, so a second pick mid-rise cannot take a raised
    // position for home.
    if (!home_) home_ = transform().localPosition;
    const engine::Vec3 start = transform().position();
    const engine::Vec3 end = start + kRise;
    float t = 0;
    do {
        t += engine::Time::deltaTime;
        // The cap stops a long frame from overshooting: 0.25 s gives 2.5, cut to 1, exactly 2
        // units up.
        transform().SetPosition(start + (end - start) * std::min(t / kRiseSeconds, 1.0f));
        co_await engine::NextFrame{};
    } while (t < kRiseSeconds);
    // Done before hiding, so the GoHome in OnDisable finds home_ empty and changes nothing.
    GoHome();
    gameObject().SetActive(false);
}

void PickableObject::GoHome() {
    if (!home_) return;
    transform().localPosition = *home_;
    home_.reset();
}

// Hidden mid-rise (its pattern recycled, the scene left), the pickup still goes back to its place.
void PickableObject::OnDisable() { GoHome(); }

}  // namespace Trevik::Kelvor
