/*
 * Covers power-ups in two steps: the pure geometry of PathClear without a scene, then magnet,
 * multiplier, upgrades and pooling inside a loaded one. PowerUpRun starts a run and brings the
 * runner to a halt, so coins and obstacles placed relative to it keep their distance while frames
 * pass. Effects are read from the coin tally, the points and the wallet. Durations are turned into
 * frames at 30 a second.
 */
#include <algorithm>
#include <limits>

#include "characters/CoinManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "MainSceneFixture.h"
#include "player/Coin.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/PowerUps.h"
#include "route/StagePooler.h"
#include "runstate/RunTally.h"

namespace sdtest {
namespace {

TEST(PowerUpPath, AnObstacleOnTheWayBlocksTheCoin) {
    // Seen from above: the runner at the origin, lanes 3 apart along z.
    const engine::Bounds wallAhead({5, 1, 0}, {1, 2, 2.4f});
    // Walls are 1 long and 2.4 wide, so this one spans z 1.8 to 4.2 and the one ahead -1.2 to 1.2.
    // The line to a coin at (10, 3) has z 1.35 at x 4.5 and 1.65 at x 5.5. It misses either wall
    // by about 0.15, too little for a coin to pass.
    const engine::Bounds wallInLaneTwo({5, 1, 3}, {1, 2, 2.4f});
    struct Case {
        const char* what;
        engine::Vec3 coin;
        engine::Bounds obstacle;
        bool clear;
    };
    const Case cases[] = {
        {"same lane, obstacle between", {10, 1, 0}, wallAhead, false},
        {"same lane, obstacle beyond the coin", {3, 1, 0}, wallAhead, true},
        // The diagonal passes the walls' edge within a coin's radius: no squeezing through a row.
        {"other lane, obstacle in ours", {10, 1, 3}, wallAhead, false},
        {"other lane, obstacle in that lane", {10, 1, 3}, wallInLaneTwo, false},
        {"other lane, obstacle in the third", {10, 1, 3}, engine::Bounds({5, 1, -3}, {1, 2, 2.4f}), true},
        {"beside the runner, obstacle ahead", {0, 1, 3}, wallAhead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Bounds one[] = {c.obstacle};
        EXPECT_EQ(PowerUps::PathClear({0, 1, 0}, c.coin, one), c.clear);
    }
    EXPECT_TRUE(PowerUps::PathClear({0, 1, 0}, {10, 1, 0}, {}));
}

class PowerUpRun : public MainSceneFixture {
protected:
    PowerUps* power = nullptr;
    Pomral::CoinManager* wallet = nullptr;
    void SetUp() override {
        MainSceneFixture::SetUp();
        // A fatal failure in the base SetUp returns only from there; going on would dereference
        // managers that may be null.
        if (HasFatalFailure()) return;
        // Without this, later frames could raise the Speed that is set to 0 below. Speed itself is
        // zeroed after the start, once the run is in progress.
        lm->SpeedAcceleration = 0;
        StartAtOnce();
        lm->Speed = 0;  // the things the test puts down stay where they are
        power = PowerUps::Instance();
        wallet = Pomral::CoinManager::Instance();
        ASSERT_TRUE(power && wallet);
    }
    engine::Vec3 RunnerAt() { return Runner()->transform().position(); }
    // Ahead runs along x and side along z, where one lane is 3 wide. The coin gets the runner's
    // own height.
    engine::GameObject* PutCoin(float ahead, float side) {
        engine::GameObject* g = engine::GameObject::Create("TestCoin");
        g->transform().SetPosition(RunnerAt() + engine::Vec3{ahead, 0, side});
        g->AddComponent<engine::SphereCollider>(0.6f)->isTrigger = true;
        g->AddComponent<Coin>();
        return g;
    }
    engine::GameObject* PutObstacle(float ahead, float side) {
        engine::GameObject* g = engine::GameObject::Create("TestObstacle");
        g->transform().SetPosition(RunnerAt() + engine::Vec3{ahead, 0, side});
        // The same box as the walls in the path test, so the distances worked out there hold here
        // too.
        g->AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 2.4f})->isTrigger = true;
        g->AddComponent<KillsPlayerOnTouch>();
        return g;
    }
};

TEST_F(PowerUpRun, TheMagnetCollectsTheLanesAheadButNeverThroughAnObstacle) {
    Frames(1);
    // The tally is static, so the checks compare differences from this value and not totals.
    const int before = RunTally::pickedCoin;
    // In the lanes beside, short of the obstacle: their way in passes clear of it.
    engine::GameObject* free1 = PutCoin(3, 3);
    engine::GameObject* free2 = PutCoin(3, -3);
    engine::GameObject* walled = PutCoin(10, 0);
    PutObstacle(5, 0);
    // Ten units past the magnet's reach, in the runner's lane.
    engine::GameObject* far = PutCoin(PowerUps::kMagnetAhead + 10, 0);
    Frames(2);
    EXPECT_EQ(RunTally::pickedCoin, before) << "no magnet, no pull";

    power->Activate(PowerUpKind::Magnet);
    Frames(2);
    EXPECT_EQ(RunTally::pickedCoin - before, 2);
    EXPECT_TRUE(walled->activeSelf()) << "behind the obstacle";
    EXPECT_TRUE(far->activeSelf());
    // A collected coin may still be playing its rise or already be switched off; either proves the
    // pull.
    for (auto* g : {free1, free2}) EXPECT_TRUE(g->GetComponent<Coin>()->rising() || !g->activeSelf());

    // Running out: a coin put down after the end stays.
    Frames(static_cast<int>(PowerUps::Duration(PowerUpKind::Magnet) * 30) + 2);
    EXPECT_FALSE(power->active(PowerUpKind::Magnet));
    // The straight way in passes about 0.9 from the obstacle's corner, more than the coin's radius
    // of 0.6. It is the ended magnet that leaves this coin lying.
    PutCoin(6, 3);
    Frames(2);
    EXPECT_EQ(RunTally::pickedCoin - before, 2);
}

TEST_F(PowerUpRun, TheMultiplierDoublesPointsForItsTimeAndHoldsWhileTheRunDoes) {
    // Keeps the many frames below from adding points, so the total shows just the two AddPoints
    // calls.
    gm->AutoIncrementScore(false);
    gm->SetPoints(0);
    power->Activate(PowerUpKind::Multiplier);
    gm->AddPoints(10);
    EXPECT_FLOAT_EQ(gm->Points, 20);
    gm->Pause();
    // More frames than the power-up lasts: if the timer ran during the pause, it would be over by
    // now.
    Frames(static_cast<int>(PowerUps::Duration(PowerUpKind::Multiplier) * 30) + 5);
    EXPECT_TRUE(power->active(PowerUpKind::Multiplier)) << "paused time does not count";
    gm->UnPause();
    Frames(static_cast<int>(PowerUps::Duration(PowerUpKind::Multiplier) * 30) + 2);
    gm->AddPoints(10);
    // 20 from the doubled call plus a plain 10 after the end; had it still been active the total
    // would be 40.
    EXPECT_FLOAT_EQ(gm->Points, 30);
}

TEST_F(PowerUpRun, UpgradesPayOnceALevelAndAreKeptInRange) {
    const auto kind = PowerUpKind::Magnet;
    const char* key = PowerUps::kLevelKeys[0];
    // Brings the balance to one below the price whatever the wallet held. With a price of 100 and
    // an empty wallet this adds 99.
    wallet->AddCoins(PowerUps::kUpgradePrices[0] - 1 - wallet->Coins);
    EXPECT_FALSE(PowerUps::BuyUpgrade(kind)) << "short by one coin";
    EXPECT_EQ(PowerUps::Level(kind), 0);

    // Enough for all levels, so the loop below ends at kMaxLevel and not for want of coins.
    wallet->AddCoins(100000);
    const int start = wallet->Coins;
    const float seconds = PowerUps::Duration(kind);
    ASSERT_TRUE(PowerUps::BuyUpgrade(kind));
    EXPECT_EQ(wallet->Coins, start - PowerUps::kUpgradePrices[0]);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(key), 1);
    EXPECT_FLOAT_EQ(PowerUps::Duration(kind), seconds + PowerUps::kSecondsPerLevel);
    EXPECT_EQ(PowerUps::Level(PowerUpKind::Multiplier), 0) << "each kind has its own level";
    while (PowerUps::BuyUpgrade(kind)) {
    }
    EXPECT_EQ(PowerUps::Level(kind), PowerUps::kMaxLevel);
    int spent = 0;
    // Entry i is the price of going from level i to i + 1, so the sum over kMaxLevel entries is
    // the full cost.
    for (int i = 0; i < PowerUps::kMaxLevel; ++i) spent += PowerUps::kUpgradePrices[i];
    EXPECT_EQ(wallet->Coins, start - spent);
    // A price of 0 means there is nothing left to buy.
    EXPECT_EQ(PowerUps::UpgradePrice(kind), 0);

    // Written past BuyUpgrade, straight into the store: Level has to bound what it reads, on both
    // sides.
    for (int stored : {-5, 99, std::numeric_limits<int>::max()}) {
        MyCrptPlayerPrefs::SetInt(key, stored);
        EXPECT_GE(PowerUps::Level(kind), 0) << stored;
        EXPECT_LE(PowerUps::Level(kind), PowerUps::kMaxLevel) << stored;
    }
}

TEST_F(PowerUpRun, ThePoolPlacesThemBesideTheStarUnlessSwitchedOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Set before the load, because the pool settings checked below are those of the newly
        // loaded scene.
        RemoteConfigManager::EnsureCreated().RUN_PowerUpsOn = on;
        eng.LoadSceneNow("MainScene");
        auto* pool = engine::GameObject::FindObjectOfType<StagePooler>(true);
        ASSERT_NE(pool, nullptr);
        auto count = [&](const char* name) {
            return std::count_if(pool->PoolSettings.begin(), pool->PoolSettings.end(),
                                 [&](const StagePoolEntry& e) { return e.ObjectName == name; });
        };
        const auto stars = count("Pattern_star");
        // With no stars at all, the comparisons below would hold as 0 == 0 and prove nothing.
        ASSERT_GT(stars, 0);
        EXPECT_EQ(count("Pattern_magnet"), on ? stars : 0);
        EXPECT_EQ(count("Pattern_multiplier"), on ? stars : 0);
        EXPECT_TRUE(pool->missingTemplates.empty());
    }
}

}  // namespace
}  // namespace sdtest
