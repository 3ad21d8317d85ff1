#include "StandInLayout.h"
#include "characters/CoinManager.h"
#include "hud/EndScreenRewards.h"

namespace sdtest {
namespace {

class EndScreenRun : public MainSceneFixture {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Random::InitState(11);
        MainSceneFixture::SetUp();
    }
};

// From a fresh save, station 1, three lives and the stand-in stretch, nobody touches the screen.
TEST_F(EndScreenRun, NoInputFromAFreshSaveEndsOnGameOverWithTheWelcomeCoinsAndTheBonusSaved) {
    RemoteConfigManager::EnsureCreated().RUN_MissionsOn = false;  // a goal's coins would come on top
    lm->StartCountdown = 0;
    Frames(1);
    gm->TotalLives = 3;
    gm->SetLives(3);
    engine::GameObject::Create("StandInLayout")->AddComponent<StandInLayout>();
    for (int i = 0; i < 150 * 30 && gm->Status != GameStatus::GameOver; ++i) Frames(1);
    ASSERT_EQ(gm->Status, GameStatus::GameOver);
    EXPECT_TRUE(hud->GameOverScreen->activeSelf());
    const int runCoins = Pomral::CoinManager::Instance()->stageCoins;
    const int bonus = static_cast<int>(std::nearbyint(gm->Points / 20));
    Frames(5 * 30);
    EXPECT_EQ(EndScreenTally::bonus, bonus);
    EXPECT_TRUE(EndScreenTally::firstBonus);
    engine::Preferences::Save();
    // The run's coins reach the wallet as they are picked up; the welcome reward and the bonus come on top.
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), runCoins + 100 + bonus);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("FIRST_BONUS_GETTED"), 1);
}

}  // namespace
}  // namespace sdtest
