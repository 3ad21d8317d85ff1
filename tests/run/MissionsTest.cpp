/*
 * Feeds reports straight into the static Missions interface and checks what comes out: slots,
 * coins, stored values and the score multiplier. Missions keeps its state in memory and reads the
 * store on first use after ResetClassState. Tests that plant stored values therefore reset the
 * class around the write and before the first query.
 */
#include "characters/CoinManager.h"
#include "MainSceneFixture.h"
#include "run/Missions.h"

namespace sdtest {
namespace {

using Goals = MainSceneFixture;

TEST_F(Goals, ADoneGoalPaysOnceIsReplacedAndThreeRaiseTheMultiplier) {
    StartAtOnce();
    auto* wallet = Pomral::CoinManager::Instance();
    const int coins = wallet->Coins;
    const MissionGoal first = Missions::Goal(0);
    ASSERT_EQ(first.kind, MissionKind::CoinsInRun);
    // One short of the target must complete nothing; the next report reaches it exactly.
    Missions::Report(MissionKind::CoinsInRun, first.target - 1);
    EXPECT_EQ(Missions::completed(), 0);
    Missions::Report(MissionKind::CoinsInRun, first.target);
    Missions::Report(MissionKind::CoinsInRun, first.target + 1);  // the goal has gone: nothing more
    EXPECT_EQ(Missions::completed(), 1);
    EXPECT_EQ(wallet->Coins, coins + first.reward);
    // The slots begin with goals 0 to kSlots - 1, so the first replacement has index kSlots.
    EXPECT_EQ(Missions::slots()[0].goal, Missions::kSlots) << "the next goal of the list takes its place";
    // Done and paid reached the disk together.
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(Missions::kKeyCompleted), 1);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(Pomral::CoinManager::PPK_COINS), coins + first.reward);

    EXPECT_EQ(Missions::multiplier(), 1);
    // 1000 is enough to finish each of the other two goals in one report. With the coin goal that
    // makes three, which lifts the multiplier from 1 to 2.
    Missions::Report(MissionKind::NearMissesInRun, 1000);
    Missions::Report(MissionKind::Jumps, 1000);
    EXPECT_EQ(Missions::completed(), 3);
    EXPECT_EQ(Missions::multiplier(), 2);
    // Without automatic scoring only AddPoints changes the total: 10 points times 2 gives 20.
    gm->AutoIncrementScore(false);
    gm->SetPoints(0);
    gm->AddPoints(10);
    EXPECT_FLOAT_EQ(gm->Points, 20);
}

TEST_F(Goals, RunGoalsStartAgainEachRunOthersAddUp) {
    StartAtOnce();
    Missions::Report(MissionKind::CoinsInRun, 20);
    // Jumps carry over between runs, 7 + 5 = 12, while the 20 coins of the first run drop back to
    // 0.
    Missions::Report(MissionKind::Jumps, 7);
    Missions::RunStarted();
    EXPECT_EQ(Missions::slots()[0].progress, 0);
    Missions::Report(MissionKind::Jumps, 5);
    EXPECT_EQ(Missions::slots()[2].progress, 12);
}

TEST_F(Goals, AStoreValueOutOfRangeStartsWithTheFirstGoals) {
    // One bad entry discards the whole string. In "0:5,1:x,2:0" the first pair is well formed, yet
    // its progress of 5 must not survive.
    for (const char* stored : {"", "garbage", "1:2,3:4", "0:5,1:x,2:0", "99:0,1:0,2:0", "-1:0,1:0,2:0"}) {
        SCOPED_TRACE(stored);
        Missions::ResetClassState();
        MyCrptPlayerPrefs::SetInt(Missions::kKeyNext, 5);
        MyCrptPlayerPrefs::SetString(Missions::kKeySlots, stored);
        for (int i = 0; i < Missions::kSlots; ++i) {
            EXPECT_EQ(Missions::slots()[static_cast<size_t>(i)].goal, i);
            EXPECT_EQ(Missions::slots()[static_cast<size_t>(i)].progress, 0);
        }
    }
    Missions::ResetClassState();
    // The stored count is bounded on both sides: -40 gives no bonus, and two thousand million
    // stops at kMaxLevel.
    MyCrptPlayerPrefs::SetInt(Missions::kKeyCompleted, -40);
    EXPECT_EQ(Missions::multiplier(), 1);
    Missions::ResetClassState();
    MyCrptPlayerPrefs::SetInt(Missions::kKeyCompleted, 2'000'000'000);
    EXPECT_EQ(Missions::multiplier(), 1 + Missions::kMaxLevel);
}

TEST_F(Goals, SwitchedOffTheyCountNothingAndMultiplyNothing) {
    StartAtOnce();
    // Nine finished goals would normally raise the multiplier, so the factor of 1 below comes from
    // the switch. The count itself stays readable.
    MyCrptPlayerPrefs::SetInt(Missions::kKeyCompleted, 9);
    Missions::ResetClassState();
    RemoteConfigManager::EnsureCreated().RUN_MissionsOn = false;
    Missions::Report(MissionKind::CoinsInRun, 1000);
    EXPECT_EQ(Missions::completed(), 9);
    EXPECT_FLOAT_EQ(Missions::ScoreMultiplier(), 1);
}

}  // namespace
}  // namespace sdtest
