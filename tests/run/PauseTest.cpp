/*
 * Exercises Pause and UnPause from each side: during a run, at its end, during the countdown and
 * when the app goes to the background. Pause remembers the status it interrupts and UnPause puts
 * it back, so many cases make sure that an old remembered status cannot return at the wrong
 * moment. Status, time scale and pause screen have to change together, which is why they are
 * checked together. The Background fixture adds a preferences file on disk to see what outlasts
 * the process.
 */
#include "MainSceneFixture.h"
#include "characters/CoinManager.h"
#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "support/TempDir.h"

namespace sdtest {
namespace {

using Pause = MainSceneFixture;

TEST_F(Pause, NoPauseAfterTheLastHitNorOverTheEndScreens) {
    StartAtOnce();
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    Frames(2);
    ASSERT_EQ(gm->Status, GameStatus::LifeLost);
    gm->Pause();  // in the second before the game-over screen
    EXPECT_EQ(gm->Status, GameStatus::LifeLost);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(hud->PauseScreen->activeSelf());
    // With the two frames above this makes 33, a little over one second at 30 frames a second, so
    // the game-over screen is due.
    Frames(31);
    ASSERT_TRUE(hud->GameOverScreen->activeSelf());
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    EXPECT_FALSE(hud->PauseScreen->activeSelf());
    for (GameStatus status : {GameStatus::GameOver, GameStatus::GoalReached}) {
        SCOPED_TRACE(static_cast<int>(status));
        gm->SetStatus(status);
        gm->Pause();
        Frames(1);
        EXPECT_EQ(gm->Status, status);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(hud->PauseScreen->activeSelf());
    }
}

TEST_F(Pause, LeavingTheSceneAfterAnEarlierPauseKeepsTheStatusThroughTheFade) {
    StartAtOnce();
    // This pause leaves GameInProgress behind as the remembered status. Leaving the scene must not
    // bring it back over GameOver.
    gm->Pause();
    Frames(3);
    gm->UnPause();
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    Frames(40);
    ASSERT_EQ(gm->Status, GameStatus::GameOver);
    // The Ref is tested on each turn, so the loop stops if the manager goes away with its scene.
    // The raw gm pointer could not tell.
    engine::Ref<GameManager> state(gm);
    lm->GotoLevel("MainScene");
    for (int i = 0; i < 29 && state; ++i) {
        ASSERT_EQ(state->Status, GameStatus::GameOver) << "frame " << i << " of the fade";
        Frames(1);
    }
}

TEST_F(Pause, UnpauseWithoutAPauseChangesNothing) {
    StartAtOnce();
    const GameStatus statuses[] = {GameStatus::BeforeGameStart, GameStatus::GameInProgress, GameStatus::GameOver,
                                   GameStatus::LifeLost, GameStatus::GoalReached};
    gm->Pause();  // an old pause: its saved status must not come back
    gm->UnPause();
    for (GameStatus s : statuses) {
        SCOPED_TRACE(static_cast<int>(s));
        gm->SetStatus(s);
        // Created after SetStatus and anew for each status, so it hears only what the UnPause
        // below sends.
        EventCounter pauseOff("PauseOff");
        gm->UnPause();
        EXPECT_EQ(gm->Status, s);
        EXPECT_EQ(pauseOff.count, 0);
    }
}

TEST_F(Pause, RunThatStartsDuringAPauseGoesOnBehindIt) {
    StartAtOnce();
    gm->Pause();
    lm->LevelStart();  // as the stage-clear screen's continue button does
    const float distance = lm->DistanceTraveled;
    Frames(3);
    EXPECT_EQ(gm->Status, GameStatus::Paused);  // the run goes on behind the pause
    // Exact equality is intended: with time stopped, three frames must not move the run at all.
    EXPECT_EQ(lm->DistanceTraveled, distance);
    // Pause on a paused game works as a toggle and resumes it.
    gm->Pause();  // the pause key again
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(hud->PauseScreen->activeSelf());
}

TEST_F(Pause, PauseButtonShowsWhileTheGameIsInProgress) {
    // A countdown of 0 starts the run in the first frame. With 3 the button is still hidden after
    // one frame, and 151 frames, just over five seconds, are past the countdown.
    const struct {
        int countdown;
        int frames;
        bool shown;
    } cases[] = {{0, 1, true}, {3, 1, false}, {3, 151, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.countdown);
        SCOPED_TRACE(c.frames);
        // The load replaces the managers, so the pointers from SetUp are fetched again. The
        // countdown is then set before the first frame of the new scene.
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        lm->StartCountdown = c.countdown;
        Frames(c.frames);
        EXPECT_EQ(gm->Status == GameStatus::GameInProgress, c.shown);
        EXPECT_EQ(hud->pauseButton->activeSelf(), c.shown);
    }
}

// The app goes to the background: a phone may end it there without another word.
class Background : public MainSceneFixture {
protected:
    // As a member it outlives TearDown, which closes the database inside it first.
    TempDir dir;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        MainSceneFixture::SetUp();
        // Must follow the base SetUp, which closes the preferences and would undo an earlier Open.
        ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3"));
    }
    void TearDown() override {
        engine::Preferences::Close();
        MainSceneFixture::TearDown();
    }
};

TEST_F(Background, RunningGameIsPausedAndTheCoinsOfTheRunAreSaved) {
    StartAtOnce();
    Pomral::CoinManager::Instance()->AddCoins(25);
    // Subscribed after the coins are added, so the single save counted is the one made on entering
    // the background.
    EventCounter save("Save");
    engine::Application::EnterBackground();
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(hud->PauseScreen->activeSelf());
    EXPECT_EQ(save.count, 1);

    // Unlike a second Pause(), a second EnterBackground must not toggle the game back into motion.
    engine::Application::EnterBackground();  // minimised after losing focus: still paused
    EXPECT_EQ(gm->Status, GameStatus::Paused);

    // Closing and opening again makes the check read the file and not values held in memory.
    engine::Preferences::Close();  // killed in the background
    ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3"));
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 25);
}

TEST_F(Background, OnlyARunOrItsCountdownIsPaused) {
    const struct {
        const char* what;
        GameStatus before, after;
    } cases[] = {
        {"counting down", GameStatus::BeforeGameStart, GameStatus::Paused},
        {"game over", GameStatus::GameOver, GameStatus::GameOver},
        {"station reached", GameStatus::GoalReached, GameStatus::GoalReached},
    };
    Frames(1);
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        gm->SetStatus(c.before);
        engine::Application::EnterBackground();
        EXPECT_EQ(gm->Status, c.after);
        // Restores BeforeGameStart in the first row; in the other two no pause took hold, so it
        // must change nothing.
        gm->UnPause();
        EXPECT_EQ(gm->Status, c.before);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

}  // namespace
}  // namespace sdtest
