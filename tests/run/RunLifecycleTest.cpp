/*
 * Plays a run of the main scene frame by frame and checks what it shows, plays and counts, from
 * the countdown to leaving the scene. The fixture supplies gm, lm and hud; a test changes state on
 * them, steps time with Frames, then reads the result back. Frame counts stand for time, 30 frames
 * to a second, so a check placed before or after a Frames call decides whether an effect must be
 * immediate or may be delayed. Tests that need a run in progress at once call StartAtOnce, and the
 * others step through the scene's own start.
 */
#include <cmath>

#include "MainSceneFixture.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "hud/Popups.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace sdtest {
namespace {

using RunLifecycle = MainSceneFixture;

TEST_F(RunLifecycle, SceneStartPlacesTheChosenCharacterInTheMiddleLane) {
    Frames(1);
    LaneRunner* runner = Runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().GetComponent<Pomral::Character>()->characterID.value_or(""), "HIKARI");
    EXPECT_EQ(runner->_currentLane, 2);
    EXPECT_EQ(gm->TotalLives, 1);  // "LIFE" level 1 on a fresh install
    EXPECT_EQ(CameraChanger::Instance()->livePosition(), CamPos::Top);
    EXPECT_EQ(gm->Status, GameStatus::BeforeGameStart);
    EXPECT_NEAR(lm->Speed, lm->InitialSpeed, lm->SpeedAcceleration / 30 + 1e-4);  // one frame of climbing
}

// The 200 frames have to cover the whole sequence: the run starts at about frame 151 and the
// tutorial 24 frames later, so at about frame 175.
TEST_F(RunLifecycle, CountdownShowsEachNumberOneSecondApartThenTheTutorial) {
    std::vector<std::pair<std::string, int64_t>> shown;
    int64_t startedAt = -1, tutorialAt = -1;
    auto* tutorial = hud->Tutorial->GetComponent<engine::Animation>();
    // A value no countdown label has, so that the first label counts as a change.
    std::string last = "<unset>";
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        // Only a change to a non-empty text is recorded, so a label standing for 30 frames gives
        // one entry, stamped with the frame it appeared in.
        if (Countdown() != last && !Countdown().empty()) shown.emplace_back(Countdown(), engine::Time::frameCount);
        last = Countdown();
        if (startedAt < 0 && gm->Status == GameStatus::GameInProgress) startedAt = engine::Time::frameCount;
        if (tutorialAt < 0 && tutorial->isPlaying()) tutorialAt = engine::Time::frameCount;
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].first, "3");
    EXPECT_EQ(shown[1].first, "2");
    EXPECT_EQ(shown[2].first, "1");
    EXPECT_EQ(shown[3].first, lm->StartText);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i].second - shown[i - 1].second, 30) << i;
    EXPECT_EQ(startedAt - shown[3].second, 30);
    EXPECT_EQ(tutorialAt - startedAt, 24);  // 0.8 s of real time
    EXPECT_FALSE(hud->CountdownText->enabled());
}

// Each number is heard once as it shows, "GO!" with its own sound; a near miss is heard with its popup.
TEST_F(RunLifecycle, CountdownNumbersAndNearMissesAreHeard) {
    auto played = [](const char* path) {
        return engine::AudioSystem::Get().log()->Count({engine::AudioEvent::Play, path});
    };
    Frames(200);
    EXPECT_EQ(played("SE/countdown"), 3u);
    EXPECT_EQ(played("SE/countdown-go"), 1u);
    EXPECT_EQ(played("SE/near-miss"), 0u);
    // No frame is stepped after this call, so the sound has to be logged within the call itself.
    Trevik::Kelvor::ShowNearMiss("+10", "Nice Safe!", false);
    EXPECT_EQ(played("SE/near-miss"), 1u);
}

TEST_F(RunLifecycle, TutorialIsTimedInRealTime) {
    Frames(151);  // the countdown ends and the run starts at frame 151
    ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
    // With scaled time standing still, the tutorial can only appear if its 0.8 s delay runs on
    // real time; the 30 frames below outlast that delay of 24.
    gm->SetTimeScale(0);
    Frames(30);
    EXPECT_TRUE(hud->Tutorial->GetComponent<engine::Animation>()->isPlaying());
}

TEST_F(RunLifecycle, NoCountdownStartsInTheFirstFrameWithoutTheBell) {
    StartAtOnce();
    EXPECT_EQ(engine::AudioSystem::Get().log()->Count({engine::AudioEvent::Play, "SE/train-bell1"}), 0u);
    // A further second, to catch a bell that would ring late rather than at the start.
    Frames(30);
    EXPECT_EQ(engine::AudioSystem::Get().log()->Count({engine::AudioEvent::Play, "SE/train-bell1"}), 0u);
}

TEST_F(RunLifecycle, SpeedClimbsToItsCap) {
    StartAtOnce();
    float before = lm->Speed;
    Frames(30);
    EXPECT_NEAR(lm->Speed - before, lm->SpeedAcceleration, 0.01f);  // per second below the cap
    // Steep enough for the speed to reach the cap within the next second, where the clamp is what
    // gets tested.
    lm->SpeedAcceleration = 100;
    Frames(30);
    EXPECT_FLOAT_EQ(lm->Speed, lm->MaximumSpeed);
    EXPECT_GT(lm->DistanceTraveled, 0);
    EXPECT_GT(gm->Points, 0);
}

TEST_F(RunLifecycle, SpeedStepsAtHalfAndFourFifthsOfTheStretchWithOneMessageEach) {
    StartAtOnce();
    // The steps raise MaximumSpeed itself, so the expected caps are built on the saved value,
    // which stays put.
    const float cap = lm->MaximumSpeed_saved;
    const float stretch = hud->gaugeMaxDistance;
    ASSERT_GT(stretch, 0);
    struct Step {
        float fraction;
        float capAfter;
        const char* message;
    };
    // Both rises count from the saved cap and do not add up: at 0.8 of the stretch the cap is 7
    // above it, not 3 + 7 = 10. The 0.49 case shows that nothing happens just short of half.
    for (Step s : {Step{0.49f, cap, nullptr}, Step{0.5f, cap + 3, "SPEED UP ! "}, Step{0.8f, cap + 7, "SPEED UP ! !"}}) {
        lm->DistanceTraveledGauge = stretch * s.fraction;
        Frames(1);
        EXPECT_FLOAT_EQ(lm->MaximumSpeed, s.capAfter) << s.fraction;
        if (s.message) {
            EXPECT_TRUE(hud->MessageText->activeSelf());
            EXPECT_EQ(hud->MessageText->GetComponent<engine::ui::TextBase>()->text, s.message);
        }
    }
    // The message hides after 5 s of real time and does not come back while the gauge stays up.
    Frames(5 * 30 + 1);
    EXPECT_FALSE(hud->MessageText->activeSelf());
    Frames(30);
    EXPECT_FALSE(hud->MessageText->activeSelf());
}

TEST_F(RunLifecycle, EveryLevelStartKeepsOnePointsSequence) {
    StartAtOnce();
    // With the speed pinned at the cap, both one-second windows below cover the same distance and
    // their points can be compared.
    lm->SpeedAcceleration = 0;
    lm->Speed = lm->MaximumSpeed;
    Frames(3);
    float before = gm->Points;
    Frames(30);
    const float once = gm->Points - before;
    ASSERT_GT(once, 0);
    lm->LevelStart();
    lm->LevelStart();
    before = gm->Points;
    Frames(30);
    // If each extra LevelStart left another points sequence running, three would be counting here
    // and the ratio would be near 3.
    EXPECT_NEAR((gm->Points - before) / once, 1.0f, 0.15f);
}

TEST_F(RunLifecycle, PausingTwiceUnpauses) {
    StartAtOnce();
    gm->Pause();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    EXPECT_TRUE(hud->PauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), 0.3f);
    float distance = lm->DistanceTraveled;
    Frames(10);
    // Compared exactly: with the time scale at 0 not even a rounding step of distance may be
    // added.
    EXPECT_EQ(lm->DistanceTraveled, distance);
    gm->Pause();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_FALSE(hud->PauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), 1.0f);
}

TEST_F(RunLifecycle, PauseKeyAndResumeButton) {
    StartAtOnce();
    auto& script = engine::ScriptedInput::Get();
    // The press is scheduled for the script's current frame, so it takes effect only once frames
    // are stepped.
    script.ButtonPress(script.frame(), "Pause");
    Frames(2);
    EXPECT_EQ(gm->Status, GameStatus::Paused);
    auto* resume = hud->PauseScreen->transform().Find("ResumeButton")->gameObject().GetComponent<engine::ui::Button>();
    resume->Press();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
}

TEST_F(RunLifecycle, InvincibilityRunsAboveTheCapForItsLengthThenEnds) {
    StartAtOnce();
    LaneRunner* runner = Runner();
    lm->ChangeInvincible(true);
    Frames(1);
    EXPECT_FLOAT_EQ(lm->Speed, lm->MaximumSpeed + 10);
    EXPECT_FLOAT_EQ(lm->InvincibleMaxTime, 10);  // 0 on the record means 10 s
    EXPECT_TRUE(hud->InvGaugeObj->activeSelf());
    // One material with the rainbow shader anywhere on the runner is enough, whereas after the end
    // every material but the shadow's must be back on the standard one.
    bool rainbow = false;
    for (auto* r : runner->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        for (auto& m : r->materials()) rainbow |= m->UsesShader("Custom/GamingRGB");
    EXPECT_TRUE(rainbow);
    EXPECT_NE(runner->gameObject().GetComponentInChildren<engine::TrailRenderer>(), nullptr);

    Frames(10 * 30);
    EXPECT_FALSE(lm->isInvincible);
    // The flag is checked first; speed and gauge are given one more frame to follow it.
    Frames(1);
    EXPECT_FLOAT_EQ(lm->Speed, lm->MaximumSpeed);
    EXPECT_FALSE(hud->InvGaugeObj->activeSelf());
    Frames(4 * 30);  // the blink started 1 s before the end toggles one frame time per pass: about 3 s
    for (auto* r : runner->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        EXPECT_TRUE(r->enabled());  // the end-of-invincibility blink restored them
        if (r->gameObject().name == "BlobShadow") continue;  // see-through, never switched
        for (auto& m : r->materials()) EXPECT_TRUE(m->UsesShader("Standard"));
    }
    EXPECT_EQ(runner->gameObject().GetComponentInChildren<engine::TrailRenderer>(), nullptr);
}

TEST_F(RunLifecycle, FogFollowsTheWindowOfStation14) {
    StartAtOnce();
    lm->Speed = lm->SpeedAcceleration = 0;  // the track stands: no gate of its own mixes in
    const int first = StageInfoManager::getStationMapList(14);  // entry 1 of station 14
    auto fog = [] { return engine::RenderSettings::fogDensity(); };
    // Entries count from 1, so pass(7) sets the index to first + 6. The gimmick is then applied by
    // hand, since the standing track reaches no gate.
    auto pass = [&](int entry) {
        gm->currentMapIndex = first + entry - 1;
        lm->SetStageGimmick();
    };
    // The window opens at entry 7 and is closed again at entry 31; entries 1 to 6 must leave the
    // fog at its base density.
    for (int entry = 1; entry <= 6; ++entry) pass(entry);
    EXPECT_FALSE(lm->isFogOn);
    EXPECT_FLOAT_EQ(fog(), 0.003f);

    pass(7);
    EXPECT_TRUE(lm->isFogOn);
    EXPECT_TRUE(lm->MessageText->activeSelf());
    EXPECT_EQ(lm->MessageText->GetComponent<engine::ui::TextBase>()->text, "濃霧注意報！");
    // Inside the window the density swings: up to 0.02 after 10 s, down to 0.008 after 5 more,
    // then up again. The gate at entry 20 must not restart that cycle.
    Frames(10 * 30 + 1);
    EXPECT_NEAR(fog(), 0.02f, 5e-4);
    Frames(5 * 30);
    EXPECT_NEAR(fog(), 0.008f, 5e-4);
    pass(20);  // further gates inside the window change nothing
    Frames(5 * 30);
    EXPECT_NEAR(fog(), 0.02f, 5e-4);

    pass(31);
    // The flag and the message go at once, while the density takes up to 5 s to fall back to
    // 0.003.
    EXPECT_FALSE(lm->isFogOn);
    EXPECT_FALSE(lm->MessageText->activeSelf());
    Frames(1);
    EXPECT_GT(fog(), 0.01f);  // fading out from where it was
    Frames(5 * 30);
    EXPECT_NEAR(fog(), 0.003f, 1e-5);
}

TEST_F(RunLifecycle, LeavingTheSceneClearsTheFog) {
    StartAtOnce();
    lm->Speed = lm->SpeedAcceleration = 0;  // the track stands: no gate of its own mixes in
    // Nine past the first entry is entry 10, inside the fog window that opens at entry 7.
    gm->currentMapIndex = StageInfoManager::getStationMapList(14) + 9;
    lm->SetStageGimmick();
    Frames(60);
    // The scene loaded next has the same name, so only the death of the old manager proves that a
    // reload took place.
    engine::Ref<LevelManager> old(lm);
    lm->GotoLevel("MainScene");
    // Checked before any frame is stepped: the fog is reset by GotoLevel itself, not by the scene
    // that follows.
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.003f);
    Frames(31);
    EXPECT_EQ(eng.activeSceneName(), "MainScene");
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_FALSE(old.alive());
    EXPECT_FALSE(LevelManager::Instance()->isFogOn);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.003f);
}

TEST_F(RunLifecycle, HudShowsNoSceneName) {
    Frames(1);
    for (auto* text : hud->gameObject().GetComponentsInChildren<engine::ui::TextBase>(true))
        EXPECT_NE(text->text, "MainScene") << text->gameObject().name;
}

TEST_F(RunLifecycle, HeartsShowLostLivesAsEmptyOnTheRight) {
    Frames(1);
    gm->TotalLives = 3;
    gm->SetLives(1);
    auto& container = hud->HeartsContainer->transform();
    // Children run from right to left: with 3 lives in total and 1 left, children 0 and 1 are
    // empty and child 2, the leftmost, is full.
    ASSERT_EQ(container.childCount(), 3);
    EXPECT_EQ(container.GetChild(0)->gameObject().name, "GUIHeartEmpty");
    EXPECT_EQ(container.GetChild(1)->gameObject().name, "GUIHeartEmpty");
    EXPECT_EQ(container.GetChild(2)->gameObject().name, "GUIHeartFull");
    EXPECT_GT(container.GetChild(0)->localPosition.x, container.GetChild(2)->localPosition.x);
}

TEST_F(RunLifecycle, RewardButtonsFollowTheRemoteSetting) {
    RemoteConfigManager::instance()->AD_RewardEnabled = false;
    Frames(1);
    for (auto* screen : {hud->GameOverScreen.get(), hud->StageClearScreen.get()})
        EXPECT_FALSE(screen->transform().Find("AdBtn")->gameObject().activeSelf());
}

// The same fixture on stage 17, whose stretch has no length: gaugeMaxDistance is 0 there.
struct LastStation : MainSceneFixture {
    int stage() const override { return 17; }
};

TEST_F(LastStation, GaugeIsEndlessAndTheSpeedStepsStay) {
    StartAtOnce();
    EXPECT_EQ(hud->gaugeMaxDistance, 0);
    auto* next = hud->gaugeObj->transform().Find("NextName")->gameObject().GetComponent<engine::ui::TextBase>();
    EXPECT_EQ(next->text, "∞");
    EXPECT_EQ(next->fontSize, 60);
    // A huge distance over a stretch of 0 must neither fill the gauge nor pass the half and
    // four-fifths marks, and no division by that 0 may reach the speed.
    lm->DistanceTraveledGauge = 1e6f;
    Frames(30);
    EXPECT_EQ(hud->gaugeValue, 0);
    EXPECT_FLOAT_EQ(lm->MaximumSpeed, lm->MaximumSpeed_saved);
    EXPECT_TRUE(std::isfinite(lm->Speed));
}

}  // namespace
}  // namespace sdtest
