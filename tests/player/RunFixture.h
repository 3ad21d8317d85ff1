#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "player/InputManager.h"
#include "player/Jumper.h"
#include "player/LaneRunner.h"
#include "player/PlayableCharacter.h"
#include "player/ScreenInput.h"
#include "player/TouchAction.h"
#include "runstate/GameEvent.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace sdtest {

using namespace Trevik::Kelvor;

inline constexpr double kFrame = 1.0 / 30.0;

// The run controller with its end-of-run actions and kills counted instead of carried out.
class SpyLevelManager : public LevelManager {
public:
    int gameOverActions = 0;
    int lifeLostActions = 0;
    std::vector<engine::Ref<PlayableCharacter>> killed;

    void GameOverAction() override { ++gameOverActions; }
    void LifeLostAction() override { ++lifeLostActions; }
    void KillCharacter(PlayableCharacter* player) override { killed.emplace_back(player); }
};

// Counts the "Jump" game events.
class JumpCounter : public GameEventListener {
public:
    int jumps = 0;
    JumpCounter() { GameEventBus::Subscribe(this); }
    ~JumpCounter() override { GameEventBus::Unsubscribe(this); }
    void OnEvent(const GameEvent& e) override {
        if (e.EventName == "Jump") ++jumps;
    }
};

// A main scene reduced to what the runner talks to: the run controller, the game-state service and the
// input service, with a run in progress (no countdown) and death bounds far away.
class RunFixture : public ::testing::Test {
protected:
    engine::Engine eng;
    SpyLevelManager* level = nullptr;
    GameManager* state = nullptr;
    InputManager* buttons = nullptr;
    JumpCounter jumpEvents;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        GameEventBus::Subscribe(&jumpEvents);  // subscribed on construction, before the reset emptied the bus
        engine::Debug::enabled = false;
        engine::GameObject* run = engine::GameObject::Create("LevelManager");
        level = run->AddComponent<SpyLevelManager>();
        level->DeathBounds = engine::Bounds({0, 0, 0}, {1000, 1000, 1000});
        state = run->AddComponent<GameManager>();
        buttons = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
        Frame();  // scene start: the run starts at once
        ASSERT_EQ(state->Status, GameStatus::GameInProgress);
    }
    void TearDown() override { engine::Debug::enabled = true; }

    void Frame(int n = 1) { eng.Run(n, kFrame); }

    struct RunnerSetup {
        int lanes = 3;
        float laneTime = 1;
        bool jumper = false;
        bool body = false;
        bool gravity = true;
    };

    // A runner at the origin, 1 x 1 x 1 box around its position, placed in the run.
    LaneRunner* MakeRunner(RunnerSetup setup) {
        LaneRunner* runner = nullptr;
        {
            engine::BuildScope build;  // settings first, then Awake
            engine::GameObject* g = engine::GameObject::Create("Runner");
            g->tag = "Player";
            g->AddComponent<engine::BoxCollider>();
            if (setup.body) g->AddComponent<engine::Rigidbody>()->useGravity = setup.gravity;
            runner = g->AddComponent<LaneRunner>();
            runner->NumberOfLanes = setup.lanes;
            runner->ChangingLaneSpeed = setup.laneTime;
            if (setup.jumper) g->AddComponent<Jumper>();
        }
        level->CurrentPlayableCharacters.emplace_back(runner);
        return runner;
    }
    LaneRunner* MakeRunner() { return MakeRunner(RunnerSetup{}); }

    // Frames until the runner's slide has ended (at most `limit`); the number of frames run.
    int RunUntilSettled(const LaneRunner* runner, int limit = 120) {
        int n = 0;
        while (runner->_isMoving && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }

    // The swipe components of the HUD's swipe zone; `touchActionFirst` makes the reader the later component.
    struct SwipeZone {
        ScreenInput* reader = nullptr;
        TouchAction* action = nullptr;
    };
    SwipeZone MakeSwipeZone(bool touchActionFirst = false) {
        engine::BuildScope build;
        engine::GameObject* zone = engine::GameObject::Create("SwipeZone");
        SwipeZone z;
        if (touchActionFirst) {
            z.action = zone->AddComponent<TouchAction>();
            z.reader = zone->AddComponent<ScreenInput>();
        } else {
            z.reader = zone->AddComponent<ScreenInput>();
            z.action = zone->AddComponent<TouchAction>();
        }
        z.action->screenInput = z.reader;
        return z;
    }

    // Raw finger events, applied in the next frame.
    static void Down(engine::Vec2 p, int finger = 0) { engine::Input::Get().PushTouchDown(finger, p); }
    static void Move(engine::Vec2 p, int finger = 0) { engine::Input::Get().PushTouchMove(finger, p); }
    static void Up(engine::Vec2 p, int finger = 0) { engine::Input::Get().PushTouchUp(finger, p); }
};

}  // namespace sdtest
