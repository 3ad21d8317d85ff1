#include "engine/input/InputScript.h"
#include "run/GameManager.h"
#include "TitleFixture.h"

namespace sdtest {
namespace {

using Pomral::DailyRewardController;

// A first launch played as a player would, through the pointer: the daily reward on the title, start, a run,
// back home, and the reward refused until its time has come.
TEST_F(TitleFixture, FirstLaunchDailyRewardThenARunAndBackHome) {
    engine::ScriptedInput::Get().Play(
        engine::InputScript::Parse("0.5 tap-on dailyRewardBtn\n"
                                   "2.5 tap-on RewardCloseButton\n"
                                   "3.0 tap-on dailyRewardBtn\n"
                                   "3.5 tap-on StartButton\n"));
    Frames(30);
    const int reward = Coins();
    EXPECT_GE(reward, 20);
    EXPECT_LE(reward, 50);
    EXPECT_EQ(reward % 5, 0);
    EXPECT_EQ(ui->OpenPanelName(), std::string("reward"));
    const std::string next = engine::Preferences::GetString(DailyRewardController::kNextRewardTimeKey);
    EXPECT_EQ(next, DailyRewardController::ToBinaryText(now + 6 * DailyRewardController::kTicksPerHour));

    Frames(63);  // the popup closed, the second press refused
    EXPECT_EQ(Coins(), reward);
    EXPECT_FALSE(Active(ui->rewardUI));
    EXPECT_EQ(ui->dailyRewardBtnText->text, "06:00");

    Frames(30);  // start: the run's scene loads
    ASSERT_EQ(eng.activeSceneName(), "MainScene");
    EXPECT_EQ(Pomral::TitleUIManager::Instance(), nullptr);
    Frames(150);  // through the countdown
    auto* run = Trevik::Kelvor::GameManager::Instance();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Status, Trevik::Kelvor::GameStatus::GameInProgress);

    // Home.
    AdvanceClock(DailyRewardController::kTicksPerHour);
    eng.LoadScene("TitleScene");
    Frames(2);
    ui = Pomral::TitleUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->OpenPanelName(), std::string("menu"));
    EXPECT_EQ(TextAt(ui->header.get(), "CoinPill/Coins"), std::to_string(reward));
    EXPECT_EQ(ui->dailyRewardBtnText->text, "05:00");
    ASSERT_TRUE(TapOn("dailyRewardBtn"));
    EXPECT_EQ(Coins(), reward);
    EXPECT_FALSE(Active(ui->rewardUI));
    EXPECT_EQ(engine::Preferences::GetString(DailyRewardController::kNextRewardTimeKey), next);

    // Its time come, the reward is there again.
    AdvanceClock(5 * DailyRewardController::kTicksPerHour);
    Frames(1);
    EXPECT_EQ(ui->dailyRewardBtnText->text, "DAILY");
    ASSERT_TRUE(TapOn("dailyRewardBtn"));
    EXPECT_GT(Coins(), reward);
}

}  // namespace
}  // namespace sdtest
