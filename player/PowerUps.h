#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Bounds.h"
#include "player/PickableObject.h"

namespace Trevik::Kelvor {

class Coin;

enum class PowerUpKind : int { Magnet = 0, Multiplier = 1 };
inline constexpr int kPowerUpKinds = 2;

// The power-ups of a run beside the star: the coin magnet collects the coins of all three lanes ahead for a
// few seconds, never one with an obstacle between it and the runner; the multiplier doubles every point
// earned for a few seconds. Each lasts longer with every upgrade bought with coins in the carousel.
//
// One per main scene, beside the run controller; the upgrades and prices are class-wide.
class PowerUps : public engine::Component, public engine::SingleInstance<PowerUps> {
public:
    static constexpr float kBaseSeconds[kPowerUpKinds] = {6, 8};
    static constexpr float kSecondsPerLevel = 1.5f;
    static constexpr int kMaxLevel = 5;
    // The price of the upgrade from level n to n + 1.
    static constexpr std::int32_t kUpgradePrices[kMaxLevel] = {200, 400, 700, 1100, 1600};
    // Saved upgrade levels, encrypted like the rest of the progress.
    static constexpr const char* kLevelKeys[kPowerUpKinds] = {"POWER_MAGNET_LV", "POWER_MULTI_LV"};
    // How far ahead of the runner (world units) the magnet reaches, and how far to each side.
    static constexpr float kMagnetAhead = 14;
    static constexpr float kMagnetBehind = 1;
    static constexpr float kMagnetSide = 6;
    static constexpr float kScoreFactor = 2;
    static constexpr float kCoinRadius = 0.6f;

    struct Tally {
        static std::array<int, kPowerUpKinds>& picked;  // kept with the progress
    };

    // The switch of the remote settings (on without them).
    static bool Enabled();
    // The stored level, kept to 0..kMaxLevel whatever the store holds.
    static int Level(PowerUpKind kind);
    // With the train's perk, the magnet lasts longer.
    static float Duration(PowerUpKind kind);
    // The next upgrade's price; 0 at the top level.
    static std::int32_t UpgradePrice(PowerUpKind kind);
    // Pays the next upgrade from the wallet and saves the new level; false (nothing changes) at the top level
    // or when the wallet is short.
    static bool BuyUpgrade(PowerUpKind kind);
    // What a point earned now is worth: 2 while the multiplier runs, else 1.
    static float ScoreFactor();
    // True when the straight way from `from` to `to`, seen from above (x and z), keeps a coin's radius off
    // every one of `obstacles`.
    static bool PathClear(engine::Vec3 from, engine::Vec3 to, std::span<const engine::Bounds> obstacles);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts the kind (again from its full time when it runs already).
    void Activate(PowerUpKind kind);
    float secondsLeft(PowerUpKind kind) const { return left_[static_cast<int>(kind)]; }
    bool active(PowerUpKind kind) const { return secondsLeft(kind) > 0; }

private:
    void Pull();
    std::array<float, kPowerUpKinds> left_{};
    // This frame's obstacles and the coins in reach; kept, so a frame allocates nothing.
    std::vector<engine::Bounds> obstacles_;
    std::vector<Coin*> coins_;
};

// The pickup of a power-up on the track: starts it, then rises and vanishes like the star.
class PowerUpPickup : public PickableObject {
public:
    PowerUpKind kind = PowerUpKind::Magnet;
    void ObjectPicked() override;
};

}  // namespace Trevik::Kelvor
