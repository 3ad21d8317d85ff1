#pragma once
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/EventBus.h"
#include "engine/core/Object.h"
#include "run/AutoPilot.h"
#include "state/Progress.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes {

// The title's attract mode. After idleSeconds with no touch, click or key while the title shows its main
// menu (no panel, dialog or loading), a demo run plays: the main scene loads with the bot at the controls,
// a "DEMO" caption over the run in place of its HUD, and the sound lowered. Any touch or key, the end of
// the run or demoSeconds bring the title back at once.
//
// The demo leaves no trace: the preference store runs in its scratch layer for the demo's whole life (the
// file is not written, not even by a save on quitting or going to the background), and the progress, the
// wallet and the tallies in memory are put back as they were before the title is built again.
//
// Time is the game's frame time: a frame counts at most maxCountedFrame seconds, so a stall or a return
// from the background does not start a demo at once.
class AttractMode : public engine::EventListener<engine::ApplicationWillEnterBackground> {
public:
    static constexpr float kIdleSeconds = 20;
    static constexpr float kDemoSeconds = 60;
    static constexpr float kMaxCountedFrame = 1;
    // After the game-over screen comes up, it shows this long before the title returns.
    static constexpr float kGameOverHold = 2.5f;
    static constexpr float kVolumeScale = 0.3f;
    // The demo bot's own finger: its swipes are not a person's touch.
    static constexpr int kDemoFinger = 90;

    enum class EndReason { None, Input, Time, GameOver, Background };

    float idleSeconds = kIdleSeconds;
    float demoSeconds = kDemoSeconds;

    AttractMode();
    ~AttractMode() override;
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // Watches every frame from now on. `externalBot`: a bot that already plays every run (--autoplay); the
    // demo leaves the driving to it (on the demo finger) instead of starting its own.
    void Attach(engine::Engine& engine, Trevik::Kelvor::AutoPilot* externalBot = nullptr);
    void Detach();

    // The one attached, or none.
    static AttractMode* Current();
    // The title scene's builder calls this first: a demo that is over is undone before the title reads the
    // progress.
    static void TitleSceneBuilding();

    // ---- figures ----
    float idleTime() const { return idle_; }
    int demoRuns() const { return demoRuns_; }
    bool demoActive() const { return phase_ != Phase::Idle; }
    long demoFrames() const { return demoFrames_; }
    float demoTime() const { return demoTime_; }
    // Saves that reached the file while a demo ran: 0 is the promise.
    long savedDuringDemo() const { return savedDuringDemo_; }
    // Saves asked for during demos, held back by the scratch layer.
    long heldDuringDemo() const { return heldDuringDemo_; }
    EndReason lastEnd() const { return lastEnd_; }
    // What the last demo did before it was undone.
    struct DemoFigures {
        int coins = 0;
        int stations = 0;
        int livesLost = 0;
        float points = 0;
    };
    const DemoFigures& lastDemo() const { return lastDemo_; }
    static const char* EndReasonName(EndReason reason);

    void OnEvent(const engine::ApplicationWillEnterBackground&) override;

private:
    enum class Phase { Idle, Running, Returning };
    // The player's progress and tallies as they were in memory, put back after a demo (read from the store
    // again they would be the same), and the engine's clock, which the run sets.
    struct Snapshot {
        MyGame::Progress progress;
        float timeScale = 1;
        int targetFrameRate = -1;
    };

    void Frame();
    bool TitleIsWaiting() const;
    bool PlayerInput() const;
    void StartDemo();
    void DemoFrame();
    void Return(EndReason reason);
    void Finish();
    void TakeSnapshot();
    void PutBack();
    void DressDemoScene();

    engine::Engine* engine_ = nullptr;
    int hook_ = 0;
    Trevik::Kelvor::AutoPilot bot_;
    Trevik::Kelvor::AutoPilot* externalBot_ = nullptr;
    Phase phase_ = Phase::Idle;
    float idle_ = 0;
    float demoTime_ = 0;
    float gameOverTime_ = 0;
    int demoRuns_ = 0;
    long demoFrames_ = 0;
    long savedDuringDemo_ = 0, heldDuringDemo_ = 0;
    long writtenAtStart_ = 0, heldAtStart_ = 0;
    bool ownsScratch_ = false;  // a scratch begun by someone else is theirs to end
    EndReason lastEnd_ = EndReason::None;
    DemoFigures lastDemo_;
    Snapshot snapshot_;
    engine::Ref<engine::GameObject> caption_;
};

}  // namespace scenes
