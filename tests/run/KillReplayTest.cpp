#include <cmath>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "characters/CoinManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/WidgetLocator.h"
#include "runstate/RunTally.h"
#include "state/ScoreHistory.h"
#include "route/StageManager.h"
#include "route/StagePooler.h"
#include "route/OutOfBoundsRecycle.h"
#include "run/KillReplay.h"

namespace sdtest {
namespace {

using Pose = KillReplay::Pose;

Pose PoseOf(const engine::GameObject& g) {
    const engine::Transform& t = g.transform();
    return {t.localPosition, t.localRotation, t.localScale};
}

void Tap(const char* widget) {
    const auto at = engine::ui::WidgetLocator::ScreenCentre(widget);
    ASSERT_TRUE(at.has_value()) << widget;
    auto& input = engine::ScriptedInput::Get();
    input.Tap(input.frame(), *at);
}

engine::ui::Button* ButtonNamed(const char* name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    return g ? g->GetComponent<engine::ui::Button>() : nullptr;
}

class KillReplayRun : public MainSceneFixture {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Random::InitState(11);
        MainSceneFixture::SetUp();
        kr = KillReplay::Instance();
        ASSERT_NE(kr, nullptr);
    }

    // Every object the replay may pose, as it stands: the runner and camera, panels, pooled patterns and parts.
    std::vector<engine::GameObject*> Posable() {
        std::vector<engine::GameObject*> out;
        auto addTree = [&out](engine::GameObject* g) {
            if (!g) return;
            out.push_back(g);
            for (engine::Transform* c : g->transform().children()) {
                out.push_back(&c->gameObject());
                for (engine::Transform* cc : c->children()) out.push_back(&cc->gameObject());
            }
        };
        addTree(&Runner()->gameObject());
        addTree(&engine::Camera::main()->gameObject());
        for (auto& panel : StageManager::Instance()->generatedStageList) addTree(panel.get());
        for (auto& p : engine::GameObject::FindObjectOfType<StagePooler>(true)->pooledObjects) addTree(p.get());
        return out;
    }
    std::vector<Pose> Poses(const std::vector<engine::GameObject*>& objs) {
        std::vector<Pose> out;
        for (auto* g : objs) out.push_back(PoseOf(*g));
        return out;
    }
    // Active flags, and whether each pattern still recycles itself.
    static std::vector<bool> Actives(const std::vector<engine::GameObject*>& objs) {
        std::vector<bool> out;
        for (auto* g : objs) {
            out.push_back(g->activeSelf());
            if (auto* r = g->GetComponent<OutOfBoundsRecycle>()) out.push_back(r->enabled());
        }
        return out;
    }

    // One life, the run in progress, the runner swerving a lane every half second until something hits it.
    void RunIntoAHit(int maxFrames = 120 * 30) {
        lm->StartCountdown = 0;
        Frames(1);
        gm->TotalLives = 1;
        gm->SetLives(1);
        for (int i = 0; i < maxFrames && gm->Status == GameStatus::GameInProgress; ++i) {
            if (i % 15 == 0) (i / 15 % 4 < 2) ? Runner()->LeftStart() : Runner()->RightStart();
            Frames(1);
        }
    }
    // The hit, then the game-over screen fully up (its figures counted, its buttons in).
    void ToGameOverScreen() {
        RunIntoAHit();
        for (int i = 0; i < 60 && gm->Status != GameStatus::GameOver; ++i) Frames(1);
        ASSERT_EQ(gm->Status, GameStatus::GameOver);
        Frames(3 * 30);
    }
    // Plays to the end; returns the frames it took.
    int PlayThrough(int limit = 40 * 30) {
        int n = 0;
        while (kr->playing() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    KillReplay* kr = nullptr;
};

// The ring keeps just the last five seconds whatever the frame time, and the newest frame is the last one
// played; the oldest drop out as it wraps.
TEST_F(KillReplayRun, TheBufferHoldsTheLastFiveSecondsAndWraps) {
    struct Case {
        const char* name;
        std::vector<double> frameTimes;  // repeated in turn
        int frames;
        int expectFrames;
    };
    const std::vector<Case> cases = {
        {"30 fps", {1.0 / 30}, 400, 150},
        {"a few frames only", {1.0 / 30}, 20, 20},
        {"slow 0.2 s frames", {0.2}, 60, 25},
        {"60 fps is capped by the ring", {1.0 / 60}, 400, KillReplay::kMaxFrames},
        {"mixed", {1.0 / 30, 0.1, 1.0 / 60, 0.05}, 300, -1},
    };
    lm->StartCountdown = 0;
    Frames(1);
    gm->TotalLives = 99;
    gm->SetLives(99);
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    engine::GameObject* panel = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case: a reload of the scene.
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        kr = KillReplay::Instance();
        lm->StartCountdown = 0;
        std::vector<Pose> log;
        std::vector<double> dts;
        for (int f = 0; f < c.frames; ++f) {
            const double dt = c.frameTimes[static_cast<size_t>(f) % c.frameTimes.size()];
            eng.Step(dt);
            ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
            if (f == 0) panel = StageManager::Instance()->generatedStageList.front().get();
            ASSERT_NE(panel, nullptr);
            log.push_back(PoseOf(*panel));
            dts.push_back(dt);
        }
        const int n = kr->frameCount();
        ASSERT_LE(n, c.frames);
        if (c.expectFrames >= 0) {
            EXPECT_EQ(n, c.expectFrames);
        }
        ASSERT_GT(n, 0);
        ASSERT_LE(n, KillReplay::kMaxFrames);
        double held = 0;
        for (int i = 0; i < n; ++i) held += dts[dts.size() - static_cast<size_t>(n) + static_cast<size_t>(i)];
        EXPECT_NEAR(kr->seconds(), held, 1e-4);
        if (n < KillReplay::kMaxFrames && c.frames > n) {
            EXPECT_GE(kr->seconds(), KillReplay::kWindowSeconds - 1e-4);
            EXPECT_LT(kr->seconds() - dts[dts.size() - static_cast<size_t>(n)], KillReplay::kWindowSeconds);
        }
        // Frame i is the panel as it stood n - i frames ago, in order.
        for (int i = 0; i < n; ++i) {
            const Pose* p = kr->RecordedPose(i, *panel);
            ASSERT_NE(p, nullptr) << i;
            EXPECT_EQ(*p, log[log.size() - static_cast<size_t>(n) + static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(KillReplayTally::framesRecorded, n);
    }
}

// Every copy in the pool and every part of it has its slot: a copy without one would stand still in the replay.
TEST_F(KillReplayRun, EveryPooledPatternAndItsPartsAreTracked) {
    StartAtOnce();
    Frames(2);
    auto* pool = engine::GameObject::FindObjectOfType<StagePooler>(true);
    ASSERT_GT(pool->pooledObjects.size(), 100u);
    int untracked = 0;
    for (auto& copy : pool->pooledObjects) {
        if (!kr->Tracks(*copy)) ++untracked;
        for (engine::Transform* part : copy->transform().children())
            if (!kr->Tracks(part->gameObject())) ++untracked;
    }
    EXPECT_EQ(untracked, 0);
    EXPECT_LT(kr->trackedCount(), KillReplay::kMaxSlots);
}

// After the hit the replay poses the runner and camera frame by frame as recorded, in order and slowed near
// the hit, and then every object stands exactly as it did after the hit and the end screen is back.
TEST_F(KillReplayRun, PlaybackPosesTheRecordedFramesInOrderThenRestoresThePostHitState) {
    MyGame::GameManager::firstBonusGetted = 1;  // no welcome popup over the button
    ToGameOverScreen();
    const int n = kr->frameCount();
    EXPECT_EQ(n, 150);
    engine::GameObject& runner = Runner()->gameObject();
    engine::GameObject& cam = engine::Camera::main()->gameObject();
    // The runner swerved, so the recorded frames do differ.
    ASSERT_NE(*kr->RecordedPose(0, runner), *kr->RecordedPose(n - 1, runner));

    const float points = gm->Points;
    const int coins = Pomral::CoinManager::Instance()->Coins;
    auto* screen = hud->GameOverScreen->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(screen, nullptr);

    const int nearMisses = RunTally::nearMissNice + RunTally::nearMissExcellent;
    // A real tap: it arrives with the frame's input, before that frame's physics.
    Tap("WatchReplayButton");
    Frames(1);  // the finger down
    // The world as the press finds it: the spinning coins and the camera's blend do not stop for the end screen.
    const auto objs = Posable();
    const auto before = Poses(objs);
    const auto activeBefore = Actives(objs);
    Frames(1);  // up: the click
    ASSERT_TRUE(kr->playing());
    EXPECT_EQ(kr->shownFrame(), 0);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(screen->alpha, 0);
    EXPECT_TRUE(kr->Overlay->activeSelf());
    int last = 0;
    int frames = 1;  // the frame of the click has shown the first
    std::vector<int> shown;
    while (kr->playing() && frames < 40 * 30) {
        Frames(1);
        ++frames;
        if (!kr->playing()) break;
        const int i = kr->shownFrame();
        ASSERT_GE(i, last);
        last = i;
        shown.push_back(i);
        EXPECT_EQ(PoseOf(runner), *kr->RecordedPose(i, runner)) << i;
        EXPECT_EQ(PoseOf(cam), *kr->RecordedPose(i, cam)) << i;
        // What was out then shows, also what the hit or a pickup has switched off since.
        if (frames % 10 == 0)
            for (size_t k = 0; k < objs.size(); ++k)
                if (kr->RecordedPose(i, *objs[k]) && kr->RecordedActive(i, *objs[k]) && objs[k]->activeSelf() != true) {
                    ADD_FAILURE() << objs[k]->name << " was out in frame " << i << " but is hidden";
                    break;
                }
    }
    EXPECT_FALSE(kr->playing());
    EXPECT_EQ(last, n - 1);
    // About five seconds at full speed and one slowed, then the hold: longer than the seconds held.
    EXPECT_GT(frames, 150);
    EXPECT_LT(frames, 300);

    EXPECT_EQ(Poses(objs), before);
    EXPECT_EQ(Actives(objs), activeBefore);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_TRUE(screen->blocksRaycasts);
    EXPECT_FALSE(kr->Overlay->activeSelf());
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    EXPECT_EQ(gm->Points, points);
    EXPECT_EQ(RunTally::nearMissNice + RunTally::nearMissExcellent, nearMisses);
    EXPECT_EQ(Pomral::CoinManager::Instance()->Coins, coins);
    EXPECT_EQ(KillReplayTally::played, 1);
    EXPECT_GE(KillReplayTally::playbackFrames, frames - 1);
}

// The hit leaves the runner inside the near-miss sensors of what hit it. A tap on the button arrives before
// that frame's physics: had the replay posed the first frame at once, that step would see the runner leave
// the sensors and pay a near miss. Several runs, as the seeds lay them out.
TEST_F(KillReplayRun, ATapOnTheButtonPaysNoNearMissOrPoints) {
    for (const unsigned seed : {5u, 7u, 11u, 23u, 42u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        kr = KillReplay::Instance();
        MyGame::GameManager::firstBonusGetted = 1;
        lm->StartCountdown = 0;
        Frames(1);
        gm->TotalLives = 1;
        gm->SetLives(1);
        for (int i = 0; i < 120 * 30 && gm->Status != GameStatus::GameOver; ++i) Frames(1);
        ASSERT_EQ(gm->Status, GameStatus::GameOver);
        Frames(3 * 30);
        const float points = gm->Points;
        const int nearMisses = RunTally::nearMissNice + RunTally::nearMissExcellent;
        Tap("WatchReplayButton");
        Frames(2);
        ASSERT_TRUE(kr->playing());
        PlayThrough();
        Frames(10);
        EXPECT_EQ(gm->Points, points);
        EXPECT_EQ(RunTally::nearMissNice + RunTally::nearMissExcellent, nearMisses);
    }
}

// A second press while it plays is no second replay; a tap skips it; once over it can be watched again; and
// pausing, during it or after it, does nothing.
TEST_F(KillReplayRun, PressingTwiceSkippingPausingAndWatchingAgainAreSound) {
    ToGameOverScreen();
    const auto objs = Posable();
    const auto before = Poses(objs);
    const auto activeBefore = Actives(objs);
    auto* watch = ButtonNamed("WatchReplayButton");
    auto* skip = kr->Overlay->transform().Find("ReplaySkipButton")->gameObject().GetComponent<engine::ui::Button>();
    ASSERT_TRUE(watch && skip);

    watch->onClick.Invoke();
    watch->onClick.Invoke();
    EXPECT_EQ(KillReplayTally::played, 1);
    Frames(20);
    gm->Pause();  // the frozen time makes this the second press of a pause: nothing
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    Frames(1);
    EXPECT_TRUE(kr->playing());
    skip->onClick.Invoke();
    EXPECT_FALSE(kr->playing());
    EXPECT_EQ(Poses(objs), before);
    EXPECT_EQ(Actives(objs), activeBefore);
    EXPECT_EQ(engine::Time::timeScale, 1);

    gm->Pause();  // nothing pauses over the game-over screen
    EXPECT_EQ(gm->Status, GameStatus::GameOver);
    EXPECT_EQ(engine::Time::timeScale, 1);

    watch->onClick.Invoke();
    EXPECT_TRUE(kr->playing());
    EXPECT_EQ(KillReplayTally::played, 2);
    PlayThrough();
    EXPECT_FALSE(kr->playing());
    EXPECT_EQ(Poses(objs), before);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// A game over in the first second has only those frames to show, and shows them.
TEST_F(KillReplayRun, AGameOverInTheFirstSecondPlaysTheFewFramesThereAre) {
    lm->StartCountdown = 0;
    Frames(1);
    gm->TotalLives = 1;
    gm->SetLives(1);
    Frames(10);
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    for (int i = 0; i < 3 * 30 && gm->Status != GameStatus::GameOver; ++i) Frames(1);
    ASSERT_EQ(gm->Status, GameStatus::GameOver);
    const int n = kr->frameCount();
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 12);
    EXPECT_TRUE(kr->WatchButton->activeSelf());
    const auto objs = Posable();
    const auto before = Poses(objs);
    ASSERT_TRUE(kr->Play());
    const int frames = PlayThrough();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 3 * 30);
    EXPECT_EQ(Poses(objs), before);
}

// Nothing to show before the run has begun: no button, and a press does nothing.
TEST_F(KillReplayRun, NoFramesNoButton) {
    Frames(2);  // the countdown: nothing runs yet
    EXPECT_EQ(kr->frameCount(), 0);
    EXPECT_FALSE(kr->WatchButton->activeSelf());
    EXPECT_FALSE(kr->Play());
}

// Leaving the scene in the middle of a replay leaves no frozen time behind.
TEST_F(KillReplayRun, ASceneReloadMidReplayLeavesTimeRunning) {
    ToGameOverScreen();
    ASSERT_TRUE(kr->Play());
    Frames(10);
    eng.LoadScene("MainScene");
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 1);
    KillReplay* fresh = KillReplay::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->playing());
    EXPECT_EQ(fresh->frameCount(), 0);  // a new run, counting down
    Frames(60);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// Watching changes nothing saved: coins, progress, high score and score history read the same after it.
TEST_F(KillReplayRun, WatchingLeavesTheSaveAsItWas) {
    ToGameOverScreen();
    Frames(3 * 30);  // the welcome reward and the bonus are in
    engine::Preferences::Save();
    auto saved = [] {
        std::vector<std::string> v;
        for (const char* key : {"COINS", MyGame::GameManager::kKeyHighScore, MyGame::GameManager::kKeyCurrentStage,
                                MyGame::GameManager::kKeyHighStage, MyGame::GameManager::kKeyFirstBonus})
            v.push_back(std::to_string(MyCrptPlayerPrefs::GetInt(key)));
        v.push_back(MyCrptPlayerPrefs::GetString(MyGame::GameManager::kKeyScoreList));
        return v;
    };
    const auto before = saved();
    const auto history = MyGame::GameManager::scoreLists;
    // The welcome reward's popup is up; the replay fades it out and back.
    auto* popup = hud->rewardUI->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_TRUE(popup && hud->rewardUI->activeInHierarchy());
    ASSERT_TRUE(kr->Play());
    Frames(1);
    EXPECT_EQ(popup->alpha, 0);
    PlayThrough();
    EXPECT_EQ(popup->alpha, 1);
    EXPECT_TRUE(popup->blocksRaycasts);
    Frames(30);
    engine::Preferences::Save();
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(MyGame::GameManager::scoreLists, history);
}

}  // namespace
}  // namespace sdtest
