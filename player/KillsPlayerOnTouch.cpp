#include "player/KillsPlayerOnTouch.h"

#include "player/EffectPool.h"
#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "runstate/RunPopups.h"
#include "player/DamageBlink.h"
#include "player/Perks.h"
#include "player/PlayableCharacter.h"
#include "runstate/RunState.h"
#include "player/HazardCheck.h"
#include "runstate/RunCourse.h"
#include "runstate/RunTally.h"
#include "state/GameManager.h"

namespace Trevik::Kelvor {

namespace {
// Where the runner's body meets the obstacle, 1 unit above the obstacle's place: along the line and across
// it the point of the obstacle's box nearest the body. An obstacle's own place may lie far ahead of the
// train (the middle of a long oncoming train), and a burst there reads as something else blowing up.
engine::Vec3 ContactPoint(const engine::GameObject& obstacle, const engine::GameObject& body) {
    const engine::Vec3 above = obstacle.transform().position() + engine::Vec3{0, 1, 0};
    const auto* c = obstacle.GetComponent<engine::Collider>();
    if (!c) return above;
    const engine::Vec3 nearest = c->bounds().ClosestPoint(body.transform().position());
    return {nearest.x, above.y, nearest.z};
}

engine::GameObject* SpawnAt(const std::string& effect, engine::Vec3 where) {
    if (effect.empty()) return nullptr;
    return EffectPool::Spawn(effect, where);
}

void AddPoints(float points) {
    if (RunState* gm = RunState::Current()) gm->AddPoints(points);
}

// A part of an obstacle: the object itself or one of its parents carries an obstacle.
bool IsHazard(const engine::GameObject& g) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<KillsPlayerOnTouch>()) return true;
    return false;
}
}  // namespace

void KillsPlayerOnTouch::OnTriggerEnter(engine::Collider& other) { TriggerEnter(other.gameObject()); }
void KillsPlayerOnTouch::OnTriggerExit(engine::Collider& other) { TriggerExit(other.gameObject()); }

void KillsPlayerOnTouch::TriggerEnter(engine::GameObject& collidingObject) {
    isDamaged = false;
    if (collidingObject.CompareTag("Enemy")) {
        // The blink tells of a hit. Two hazards meeting (a fast train overtaking a row of buffer stops) hurt
        // nothing, and a blink across patterns was left half done whenever either was hit or recycled.
        if (!IsHazard(collidingObject)) StartSequence(DamagedBlink(collidingObject, kEnemyBlinkSeconds));
        return;
    }
    if (!collidingObject.CompareTag("Player")) return;
    auto* player = collidingObject.GetComponent<PlayableCharacter>();
    if (!player) return;

    RunCourse* level = RunCourse::Current();
    if (level && level->isInvincible) {
        MyGame::SoundManager::SEPlayDestroy();
        SpawnAt(level->InvincibleBreakEffect, ContactPoint(gameObject(), collidingObject));
        AddPoints(kSmashPoints);
        RunPopups::ShowPointsAdd("+30");
        RunTally::smashed += 1;
    } else if (level && level->RespawnTime >= Perks::GraceSeconds(kGraceSeconds)) {
        if (engine::GameObject* fx = SpawnAt(level->LifeLostExplosion, ContactPoint(gameObject(), collidingObject)))
            fx->transform().localScale = fx->transform().localScale * 2.0f;
        isDamaged = true;
        if (MyGame::GameManager::killMode == MyGame::KillMode::kill) {
            if (!HazardCheck::Shows(gameObject())) HazardCheck::hiddenHits += 1;
            level->KillCharacter(player);
        }
    }
    // Touched by the body, whatever came of it, the obstacle is gone.
    gameObject().SetActive(false);
}

void KillsPlayerOnTouch::TriggerExit(engine::GameObject& collidingObject) {
    if (isDamaged) return;
    if (collidingObject.CompareTag("SensorEx")) {
        AddPoints(kExcellentPoints);
        RunPopups::ShowNearMiss("+50", "Excellent!", /*close=*/true);
        RunTally::nearMissExcellent += 1;
        Perks::NearMiss(true);
    } else if (collidingObject.CompareTag("Sensor")) {
        AddPoints(kNicePoints);
        RunPopups::ShowNearMiss("+10", "Nice Safe!", /*close=*/false);
        RunTally::nearMissNice += 1;
        Perks::NearMiss(false);
    }
}

engine::Sequence KillsPlayerOnTouch::DamagedBlink(engine::GameObject& collidingObject, float sec) {
    isBlinking = true;
    co_await DamageBlink(collidingObject, sec);
    // Reached only if the blink runs to its end; a dropped sequence leaves the flag true, which
    // DamagedBlinkReset relies on.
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
    // Inactive children are visited too, unlike when a blink collects its renderers, so a mesh
    // hidden before its object was switched off is also restored.
    for (engine::Transform* c : g.transform().children()) EnableRenderersBelow(c->gameObject());
}
}  // namespace

void KillsPlayerOnTouch::DamagedBlinkReset(engine::GameObject& collidingObject) {
    // Without a blink the renderers are left as they are, including those switched off for other
    // reasons.
    if (isBlinking) EnableRenderersBelow(collidingObject);
    isBlinking = false;
}

namespace {
// g moves down the tree in search of obstacles while pattern stays the root, because the object
// that blinked may sit in another branch than the obstacle that started it.
void ResetBlinksBelow(engine::GameObject& g, engine::GameObject& pattern) {
    if (auto* k = g.GetComponent<KillsPlayerOnTouch>()) k->DamagedBlinkReset(pattern);
    for (engine::Transform* c : g.transform().children()) ResetBlinksBelow(c->gameObject(), pattern);
}
}  // namespace

void KillsPlayerOnTouch::ResetBlinksOf(engine::GameObject& pattern) { ResetBlinksBelow(pattern, pattern); }

}  // namespace Trevik::Kelvor
