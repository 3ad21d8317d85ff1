#include "StandInLayout.h"

namespace sdtest {
namespace {

// The real main scene from station 1 with three lives and the stand-in stretch, headless, seeded.
class WholeRun : public MainSceneFixture {
protected:
    StandInLayout* layout = nullptr;
    void Begin(uint64_t seed, bool powerUps = true) {
        engine::ProcessState::ResetAll();
        engine::Random::InitState(seed);
        RemoteConfigManager::EnsureCreated().RUN_PowerUpsOn = powerUps;
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        lm->StartCountdown = 0;
        Frames(1);
        gm->TotalLives = 3;
        gm->SetLives(3);
        layout = engine::GameObject::Create("StandInLayout")->AddComponent<StandInLayout>();
        StandInLayout::AddContinueButton(*hud);
    }
    void SetUp() override {}
    // Frames until the game is over or `seconds` have passed.
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30) && gm->Status != GameStatus::GameOver; ++i) Frames(1);
    }
};

TEST_F(WholeRun, NoInputFromStationOneEndsInGameOverWithTheProgressSaved) {
    Begin(11);
    ASSERT_FALSE(HasFatalFailure());
    Play(120);
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    EXPECT_EQ(RunTally::livesLost, 3);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("CURRENT_STAGE_NUM"), MyGame::GameManager::currentStageNumber);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_STAGE_NUM"), MyGame::GameManager::highStageNumber);
    EXPECT_TRUE(hud->GameOverScreen->activeSelf());
}

// The pattern pool as the line lays it without the power-ups, which move every later pattern.
TEST_F(WholeRun, AutoplayAvoidsObstaclesAndPassesStations) {
    int clean = 0;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Begin(seed, false);
        ASSERT_FALSE(HasFatalFailure());
        AutoPilot bot;
        bot.Attach(eng);
        Play(150);
        bot.Detach();
        std::printf("seed %llu: lost %d, stations %d, rows %d, coins %d, nice %d, excellent %d, swipes %d, status %d\n",
                    static_cast<unsigned long long>(seed), RunTally::livesLost, RunTally::stationsReached, layout->rows,
                    RunTally::pickedCoin, RunTally::nearMissNice, RunTally::nearMissExcellent, bot.swipes(),
                    static_cast<int>(gm->Status));
        EXPECT_NE(gm->Status, GameStatus::GameOver);
        EXPECT_GE(RunTally::stationsReached, 3);
        EXPECT_GT(RunTally::pickedCoin, 0);
        EXPECT_GT(RunTally::nearMissNice, 0);
        clean += RunTally::livesLost == 0 ? 1 : 0;
        TearDown();
    }
    EXPECT_GE(clean, 4);  // most seeds without a single hit
}

}  // namespace
}  // namespace sdtest
