/*
 * Sends the runner's body into coins, stars, speed bonuses and switches, and checks what a pickup
 * changes in the wallet, the level manager or the run's tally, and what becomes of its object. The
 * first coin test lets a frame run the body through the coin; the others call TriggerEnter
 * themselves, which fixes the moment of contact. Timed effects are then stepped at 30 frames a
 * second.
 */
#include "HazardFixture.h"

namespace sdtest {
namespace {

using Pickups = HazardScene;

TEST_F(Pickups, CoinRunThroughAddsToWalletAndStageThenRisesAndVanishesHome) {
    auto* wallet = Pomral::CoinManager::Instance();
    ASSERT_NE(wallet, nullptr);
    // The checks compare with these start values, so the wallet need not be empty.
    const int coins = wallet->Coins, stageCoins = wallet->stageCoins;
    auto* pattern = engine::GameObject::Create("Pattern");
    pattern->transform().SetPosition({0, 0, 0});
    engine::GameObject* g = Pickup("Coin", {0, 0.6f, 0}, &pattern->transform());
    scenes::AddCoin(*g);
    // Taken before the pick: the rise moves localPosition, and the coin must be back here once it
    // is hidden.
    const engine::Vec3 home = g->transform().localPosition;
    Frames(1);  // the body runs through it
    EXPECT_EQ(wallet->Coins, coins + 1);
    EXPECT_EQ(wallet->stageCoins, stageCoins + 1);
    EXPECT_EQ(Played("SE/Pomral/fcoin"), 1u);
    EXPECT_GT(g->transform().localPosition.y, home.y);
    EXPECT_EQ(EffectsNamed("CoinPickEffect"), 1);
    Frames(4);  // 0.1 s of 1/30 s frames sums to a hair below 0.1: one frame more at the top
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(g->transform().localPosition, home);
    EXPECT_EQ(RunTally::pickedCoin, 1);
}

TEST_F(Pickups, CoinReenteredDuringItsRiseIsPickedAgainAndStillGoesHome) {
    auto* wallet = Pomral::CoinManager::Instance();
    const int coins = wallet->Coins;
    engine::GameObject* g = Pickup("Coin", {30, 0.6f, 0});
    auto* coin = scenes::AddCoin(*g);
    const engine::Vec3 home = g->transform().localPosition;
    coin->TriggerEnter(*Body());
    Frames(1);
    // Were the home position read again at this second pick, the coin would end up at its raised
    // height.
    coin->TriggerEnter(*Body());  // mid-rise
    EXPECT_EQ(wallet->Coins, coins + 2);
    Frames(4);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(g->transform().localPosition, home);
}

TEST_F(Pickups, CoinHiddenMidRiseByItsPatternStillGoesHome) {
    auto* pattern = engine::GameObject::Create("Pattern");
    engine::GameObject* g = Pickup("Coin", {30, 0.6f, 0}, &pattern->transform());
    auto* coin = scenes::AddCoin(*g);
    const engine::Vec3 home = g->transform().localPosition;
    coin->TriggerEnter(*Body());
    Frames(1);
    pattern->SetActive(false);  // recycled before the rise ended
    // No frame runs after the pattern is hidden, so the deactivation itself has to put the coin
    // back.
    EXPECT_EQ(g->transform().localPosition, home);
}

TEST_F(Pickups, OnlyAnEnabledPlayableCharacterPicks) {
    auto* wallet = Pomral::CoinManager::Instance();
    const int coins = wallet->Coins;
    auto* coin = scenes::AddCoin(*Pickup("Coin", {30, 0.6f, 0}));
    coin->TriggerEnter(*SensorOf("Sensor"));  // the runner's own sensor is no body
    auto* runner = Runner();
    runner->SetEnabled(false);
    // The call reaches the coin although the character is disabled, so the coin has to turn it
    // down itself.
    coin->TriggerEnter(*Body());
    runner->SetEnabled(true);
    EXPECT_EQ(wallet->Coins, coins);
    EXPECT_FALSE(coin->rising());
}

TEST_F(Pickups, StarWhileInvincibleStartsTheFullTimeAgain) {
    auto* star = scenes::AddStar(*Pickup("Star", {30, 1.5f, 0}));
    star->TriggerEnter(*Body());
    EXPECT_TRUE(lm->isInvincible);
    Frames(150);
    // 150 frames are 5 seconds, so part of the time is used up and the equality below shows a real
    // restart.
    ASSERT_LT(lm->InvincibleTime, 6);
    auto* second = scenes::AddStar(*Pickup("Star", {30, 1.5f, 0}));
    second->TriggerEnter(*Body());
    EXPECT_FLOAT_EQ(lm->InvincibleTime, lm->InvincibleMaxTime);
    EXPECT_TRUE(lm->isInvincible);
    Frames(5);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(RunTally::pickedStar, 2);
}

TEST_F(Pickups, SecondSpeedBonusMultipliesTheFirstSavedSpeed) {
    // The limit is far above 2 x 20, so it cannot hide a wrong product such as 80.
    lm->MaximumSpeed = lm->MaximumSpeed_saved = 200;
    lm->SpeedAcceleration = 0;
    lm->Speed = 20;
    auto* bonus = scenes::AddSpeedBonus(*Pickup("Bonus", {30, 0.6f, 0}));
    bonus->TriggerEnter(*Body());
    EXPECT_FLOAT_EQ(lm->Speed, 40);
    Frames(60);
    bonus->TriggerEnter(*Body());  // it stays: a pass through it picks it again
    // The second pick multiplies the saved 20, not the current 40, so the speed is 40 again and
    // not 80.
    EXPECT_FLOAT_EQ(lm->Speed, 40);
    EXPECT_TRUE(bonus->gameObject().activeSelf());
    // The five seconds run from the second pick: 147 frames after it the speed is still 40, and by
    // 153 it is 20. Counted from the first pick, 60 frames earlier, the bonus would have ended
    // after 90.
    Frames(5 * 30 - 3);
    EXPECT_FLOAT_EQ(lm->Speed, 40);
    Frames(6);
    EXPECT_FLOAT_EQ(lm->Speed, 20);
}

TEST_F(Pickups, SwitchHidesItselfAndOpensItsLinkedObject) {
    auto* pattern = engine::GameObject::Create("Pattern");
    engine::GameObject* g = Pickup("Switch", {30, 0.3f, 0}, &pattern->transform());
    auto* mesh = g->AddComponent<engine::MeshRenderer>();
    auto* barrier = engine::GameObject::Create("Barrier", &pattern->transform());
    auto* sw = scenes::AddSwitch(*g, barrier);
    sw->TriggerEnter(*Body());
    EXPECT_EQ(sw->status, 0);
    EXPECT_FALSE(mesh->enabled());
    // The barrier opens by being deactivated within the same call, with no frame in between.
    EXPECT_FALSE(barrier->activeSelf());
    EXPECT_EQ(Played("SE/Otologic/Quiz-Correct1"), 1u);

    auto* lone = scenes::AddSwitch(*Pickup("Switch", {30, 0.3f, 0}), nullptr);
    lone->TriggerEnter(*Body());  // nothing to open: still picked, no harm
    Frames(2);
    EXPECT_EQ(lone->status, 0);
}

}  // namespace
}  // namespace sdtest
