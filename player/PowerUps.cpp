/*
 * Runs the timed magnet and multiplier, along with their stored upgrade levels and the buying of
 * them. A pickup calls Activate, which sets the kind's remaining time in left_; Update counts it
 * down, and a kind is active while its time is above zero. The multiplier works only through
 * callers asking ScoreFactor, whereas the magnet works from Update: Pull gathers nearby triggers
 * and picks the coins with a clear path.
 */
#include "player/PowerUps.h"

#include <algorithm>
#include <cmath>

#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "player/Coin.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/Perks.h"
#include "player/PlayableCharacter.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/Progress.h"

namespace Trevik::Kelvor {

std::array<int, kPowerUpKinds>& PowerUps::Tally::picked = MyGame::Progress::current.tallies.powerUpsPicked;

namespace {
int Index(PowerUpKind kind) { return std::clamp(static_cast<int>(kind), 0, kPowerUpKinds - 1); }
}  // namespace

bool PowerUps::Enabled() {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    return !config || config->RUN_PowerUpsOn;
}

int PowerUps::Level(PowerUpKind kind) {
    return std::clamp(static_cast<int>(MyCrptPlayerPrefs::GetInt(kLevelKeys[Index(kind)])), 0, kMaxLevel);
}

// A magnet at level 2 lasts 6 + 2 * 1.5 = 9 seconds, or 12 with the magnet perk.
float PowerUps::Duration(PowerUpKind kind) {
    const float base = kBaseSeconds[Index(kind)] + kSecondsPerLevel * static_cast<float>(Level(kind));
    return kind == PowerUpKind::Magnet ? base + Perks::MagnetExtraSeconds() : base;
}

std::int32_t PowerUps::UpgradePrice(PowerUpKind kind) {
    const int level = Level(kind);
    return level < kMaxLevel ? kUpgradePrices[level] : 0;
}

bool PowerUps::BuyUpgrade(PowerUpKind kind) {
    const int level = Level(kind);
    auto* wallet = Pomral::CoinManager::Instance();
    // The level is tested before the price is read, because the price table has no entry for the
    // top level.
    if (level >= kMaxLevel || !wallet || wallet->Coins < kUpgradePrices[level]) return false;
    // The level and the coins reach the disk in one save: a process ended at any moment has either both
    // or neither.
    MyCrptPlayerPrefs::SetInt(kLevelKeys[Index(kind)], level + 1);
    wallet->RemoveCoins(kUpgradePrices[level]);
    engine::Preferences::Save();
    return true;
}

float PowerUps::ScoreFactor() {
    const PowerUps* p = Instance();
    return p && p->active(PowerUpKind::Multiplier) ? kScoreFactor : 1.0f;
}

bool PowerUps::PathClear(engine::Vec3 from, engine::Vec3 to, std::span<const engine::Bounds> obstacles) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    for (const engine::Bounds& b : obstacles) {
        // The segment against the box seen from above, slab by slab.
        float t0 = 0, t1 = 1;
        bool miss = false;
        // Widened by a coin's radius: a coin does not squeeze through the gap between two obstacles side
        // by side either.
        const float m = kCoinRadius;
        for (auto [p, d, lo, hi] : {std::array<float, 4>{from.x, dx, b.min().x - m, b.max().x + m},
                                    std::array<float, 4>{from.z, dz, b.min().z - m, b.max().z + m}}) {
            // Along this axis the way hardly moves, so dividing by d is avoided: the start lies
            // within the slab or the box is missed.
            if (std::abs(d) < 1e-6f) {
                if (p < lo || p > hi) miss = true;
                continue;
            }
            float a = (lo - p) / d, c = (hi - p) / d;
            if (a > c) std::swap(a, c);
            t0 = std::max(t0, a);
            t1 = std::min(t1, c);
            if (t0 > t1) miss = true;
        }
        if (!miss) return false;
    }
    return true;
}

void PowerUps::Awake() {
    ClaimInstance(this, false);
    obstacles_.reserve(256);
    coins_.reserve(128);
}

void PowerUps::OnDestroy() { ReleaseInstance(this); }

void PowerUps::Activate(PowerUpKind kind) { left_[Index(kind)] = Duration(kind);}

void PowerUps::Update() {
    const RunState* gm = RunState::Current();
    // The time runs with the run: a pause, a lost life or the offer to go on hold it.
    if (!gm || gm->Status != GameStatus::GameInProgress) return;
    // Counted down before the magnet is tested, so the frame that reaches zero no longer pulls.
    for (float& s : left_) s = std::max(0.0f, s - engine::Time::deltaTime);
    if (active(PowerUpKind::Magnet)) Pull();
}

void PowerUps::Pull() {
    RunCourse* lm = RunCourse::Current();
    if (!lm || lm->CurrentPlayableCharacters.empty()) return;
    PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get();
    if (!pc) return;
    const engine::Vec3 runner = pc->transform().position();
    obstacles_.clear();
    coins_.clear();
    for (engine::Collider* collider : engine::PhysicsWorld::Get().colliders()) {
        if (!collider->inWorld() || !collider->isTrigger) continue;
        engine::GameObject& g = collider->gameObject();
        const engine::Vec3 at = g.transform().position();
        // With the runner at x 100, objects placed from 95 to 118 pass this test, but coins must
        // lie within 99 to 114.
        if (at.x < runner.x - kMagnetBehind - 4 || at.x > runner.x + kMagnetAhead + 4) continue;
        if (g.GetComponent<KillsPlayerOnTouch>()) {
            obstacles_.push_back(collider->bounds());
        } else if (Coin* coin = g.GetComponent<Coin>(); coin && coin->enabled() && !coin->rising()) {
            // A rising coin is already picked; letting it in would pick it again every frame.
            if (at.x >= runner.x - kMagnetBehind && at.x <= runner.x + kMagnetAhead && std::abs(at.z - runner.z) <= kMagnetSide)
                coins_.push_back(coin);
        }
    }
    // Coins wait until the whole walk is done, since an obstacle found late may block a coin found
    // early.
    for (Coin* coin : coins_)
        if (PathClear(runner, coin->transform().position(), obstacles_)) coin->TriggerEnter(pc->gameObject());
}

// The tally, the sound and the rise do not depend on a PowerUps instance; only the effect itself
// does.
void PowerUpPickup::ObjectPicked() {
    if (PowerUps* p = PowerUps::Instance()) p->Activate(kind);
    PowerUps::Tally::picked[Index(kind)] += 1;
    if (kind == PowerUpKind::Magnet)
        MyGame::SoundManager::SEPlayMagnet();
    else
        MyGame::SoundManager::SEPlayMultiplier();
    StartSequence(GoUp());
}

}  // namespace Trevik::Kelvor
