/*
 * Hits the run's first character with KillCharacter, or moves the death bounds away from it, and
 * steps frames to check lives, status, speed, points and the game over screen. Tests that need a
 * life left set three after the start; the others keep what the scene gives, where one hit leaves
 * 0.
 */
#include "MainSceneFixture.h"

namespace sdtest {
namespace {

using Lives = MainSceneFixture;

TEST_F(Lives, HitWithLivesLeftSlowsDownAndGoesOn) {
    StartAtOnce();
    gm->TotalLives = 3;
    gm->SetLives(3);
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    Frames(2);  // the rest of the kill runs in the next frame
    EXPECT_EQ(gm->CurrentLives, 2);
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_LT(lm->Speed, 1.0f);
}

TEST_F(Lives, LosingALifeDoesNotSpeedUpThePoints) {
    StartAtOnce();
    gm->TotalLives = 3;
    gm->SetLives(3);
    // Without acceleration, a speed that climbs during a measurement cannot blur the comparison.
    lm->SpeedAcceleration = 0;
    // Points per distance travelled, over one second.
    auto rate = [&] {
        const float points = gm->Points, distance = lm->DistanceTraveled;
        Frames(30);
        return (gm->Points - points) / (lm->DistanceTraveled - distance);
    };
    Frames(3);
    const float before = rate();
    ASSERT_GT(before, 0);
    for (int hit = 0; hit < 2; ++hit) {
        lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
        Frames(2);
    }
    ASSERT_EQ(gm->CurrentLives, 1);
    lm->Speed = 20;
    Frames(3);
    // With 2 points per unit of distance before the hits, the later rate may lie between 1.7 and
    // 2.3.
    EXPECT_NEAR(rate() / before, 1.0f, 0.15f);
}

TEST_F(Lives, LastHitSavesThenShowsGameOverOneRealSecondLater) {
    StartAtOnce();
    MyGame::GameManager::highStageNumber = 4;
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    Frames(2);
    EXPECT_EQ(gm->CurrentLives, 0);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_STAGE_NUM"), 4);  // saved before the screen shows
    // With game time stopped, the delay has to run in real time: the screen is still hidden 2 + 28
    // = 30 frames after the hit and shown by 32.
    gm->SetTimeScale(0);
    Frames(28);
    EXPECT_FALSE(hud->GameOverScreen->activeSelf());
    Frames(2);
    EXPECT_TRUE(hud->GameOverScreen->activeSelf());
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
}

TEST_F(Lives, RunnerOutsideTheLevelLosesItsLastLifeOnce) {
    StartAtOnce();
    EventCounter gameOver("GameOver");
    lm->DeathBounds = engine::Bounds({0, -100, 0}, {1, 1, 1});  // the runner is outside, frame after frame
    Frames(60);
    EXPECT_EQ(gm->CurrentLives, 0);
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    // Sixty frames out of bounds must still give a single event.
    EXPECT_EQ(gameOver.count, 1);
}

}  // namespace
}  // namespace sdtest
