#include "player/KillsPlayerOnTouch.h"

#include "player/EffectPool.h"
#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "hud/Popups.h"
#include "player/DamageBlink.h"
#include "player/Perks.h"
#include "player/PlayableCharacter.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/RunTally.h"
#include "state/GameManager.h"

namespace Trevik::Kelvor {

namespace {
engine::GameObject* SpawnAbove(const std::string& effect, const engine::Transform& where) {
    if (effect.empty()) return nullptr;
    return EffectPool::Spawn(effect, where.position() + engine::Vec3{0, 1, 0});
}

void AddPoints(float points) {
    if (GameManager* gm = GameManager::Instance()) gm->AddPoints(points);
}
}  // namespace

void KillsPlayerOnTouch::OnTriggerEnter(engine::Collider& other) { TriggerEnter(other.gameObject()); }
void KillsPlayerOnTouch::OnTriggerExit(engine::Collider& other) { TriggerExit(other.gameObject()); }

void KillsPlayerOnTouch::TriggerEnter(engine::GameObject& collidingObject) {
    isDamaged = false;
    if (collidingObject.CompareTag("Enemy")) {
        StartSequence(DamagedBlink(collidingObject, kEnemyBlinkSeconds));
        return;
    }
    if (!collidingObject.CompareTag("Player")) return;
    auto* player = collidingObject.GetComponent<PlayableCharacter>();
    if (!player) return;

    LevelManager* level = LevelManager::Instance();
    if (level && level->isInvincible) {
        MyGame::SoundManager::SEPlayDestroy();
        SpawnAbove(level->InvincibleBreakEffect, transform());
        AddPoints(kSmashPoints);
        ShowPointsAdd("+30");
        RunTally::smashed += 1;
    } else if (level && level->RespawnTime >= Perks::GraceSeconds(kGraceSeconds)) {
        if (engine::GameObject* fx = SpawnAbove(level->LifeLostExplosion, transform()))
            fx->transform().localScale = fx->transform().localScale * 2.0f;
        isDamaged = true;
        if (MyGame::GameManager::killMode == MyGame::KillMode::kill) level->KillCharacter(player);
    }
    // Touched by the body, whatever came of it, the obstacle is gone.
    gameObject().SetActive(false);
}

void KillsPlayerOnTouch::TriggerExit(engine::GameObject& collidingObject) {
    if (isDamaged) return;
    if (collidingObject.CompareTag("SensorEx")) {
        AddPoints(kExcellentPoints);
        ShowNearMiss("+50", "Excellent!", /*close=*/true);
        RunTally::nearMissExcellent += 1;
        Perks::NearMiss(true);
    } else if (collidingObject.CompareTag("Sensor")) {
        AddPoints(kNicePoints);
        ShowNearMiss("+10", "Nice Safe!", /*close=*/false);
        RunTally::nearMissNice += 1;
        Perks::NearMiss(false);
    }
}

engine::Sequence KillsPlayerOnTouch::DamagedBlink(engine::GameObject& collidingObject, float sec) {
    isBlinking = true;
    co_await DamageBlink(collidingObject, sec);
    isBlinking = false;
}

namespace {
// Walks the trees itself: the pool resets blinks at every hand-out, which must not allocate.
void EnableRenderersBelow(engine::GameObject& g) {
    for (auto& c : g.components())
        if (auto* r = dynamic_cast<engine::Renderer*>(c.get()))
            r->SetEnabled(true);
        else if (auto* tint = dynamic_cast<BlinkTint*>(c.get()))
            tint->Reset();
    for (engine::Transform* c : g.transform().children()) EnableRenderersBelow(c->gameObject());
}
}  // namespace

void KillsPlayerOnTouch::DamagedBlinkReset(engine::GameObject& collidingObject) {
    if (isBlinking) EnableRenderersBelow(collidingObject);
    isBlinking = false;
}

namespace {
void ResetBlinksBelow(engine::GameObject& g, engine::GameObject& pattern) {
    if (auto* k = g.GetComponent<KillsPlayerOnTouch>()) k->DamagedBlinkReset(pattern);
    for (engine::Transform* c : g.transform().children()) ResetBlinksBelow(c->gameObject(), pattern);
}
}  // namespace

void KillsPlayerOnTouch::ResetBlinksOf(engine::GameObject& pattern) { ResetBlinksBelow(pattern, pattern); }

}  // namespace Trevik::Kelvor
