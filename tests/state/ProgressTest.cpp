/*
 * Shows that static names on several classes, and the Coins of a CoinManager component, are views
 * onto the one value Progress::current. The test writes through the names and reads part of it
 * back through the value, then assigns a default Progress and later the saved copy, reading
 * through the names after each assignment. The wallet is created before the replacements, so it
 * also shows that an existing component follows them.
 */
#include <gtest/gtest.h>

#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "hud/EndScreenRewards.h"
#include "hud/GUIManager.h"
#include "player/PowerUps.h"
#include "runstate/RunTally.h"
#include "run/SecondChance.h"
#include "state/GameManager.h"
#include "state/Progress.h"

namespace {

using MyGame::GameManager;
using MyGame::Progress;

// The class-wide names are the current value's fields: whatever replaces the value's contents (a fresh
// world, the demo's copy put back) is what every name reads afterwards.
TEST(ProgressValue, TheClassWideNamesFollowTheValueThroughAReplacement) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    auto* wallet = engine::GameObject::Create("CoinManager")->AddComponent<Pomral::CoinManager>();

    GameManager::highStageNumber = 5;
    GameManager::scoreLists.push_back({1, 300, "20240501"});
    wallet->Coins = 120;
    Trevik::Kelvor::RunTally::secondsRunning = 42;
    Trevik::Kelvor::EndScreenTally::bonus = 50;
    Trevik::Kelvor::GUIManager::showHintCount = 2;
    Trevik::Kelvor::PowerUps::Tally::picked[1] = 4;
    Trevik::Kelvor::SecondChance::Tally::byAd = 1;
    EXPECT_EQ(Progress::current.game.highStageNumber, 5);
    EXPECT_EQ(Progress::current.wallet.coins, 120);
    EXPECT_EQ(Progress::current.tallies.secondsRunning, 42);

    // This has to be a full copy: the next line empties the live scoreLists, and the copy must
    // still hold its one entry to put back.
    const Progress before = Progress::current;
    Progress::current = Progress{};
    EXPECT_EQ(GameManager::highStageNumber, 1);
    EXPECT_TRUE(GameManager::scoreLists.empty());
    EXPECT_EQ(wallet->Coins, 0);
    EXPECT_EQ(Trevik::Kelvor::RunTally::secondsRunning, 0);
    // Fresh fields are not all zero: bonus starts at -1 and highStageNumber at 1.
    EXPECT_EQ(Trevik::Kelvor::EndScreenTally::bonus, -1);
    EXPECT_EQ(Trevik::Kelvor::GUIManager::showHintCount, 0);
    EXPECT_EQ(Trevik::Kelvor::PowerUps::Tally::picked[1], 0);
    EXPECT_EQ(Trevik::Kelvor::SecondChance::Tally::byAd, 0);

    Progress::current = before;
    EXPECT_EQ(GameManager::highStageNumber, 5);
    ASSERT_EQ(GameManager::scoreLists.size(), 1u);
    EXPECT_EQ(wallet->Coins, 120);
    EXPECT_EQ(Trevik::Kelvor::EndScreenTally::bonus, 50);
    EXPECT_EQ(Trevik::Kelvor::PowerUps::Tally::picked[1], 4);
}

}  // namespace
