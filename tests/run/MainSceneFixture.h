/*
 * Gives the run tests a freshly loaded main scene and a way to count events on the game's event
 * bus. SetUp clears process-wide state, sets stage and language, loads the scene and keeps
 * pointers to its level, game and HUD managers. A test then changes values and moves time on with
 * Frames or StartAtOnce. The pointers belong to the scene that was loaded, so a test that loads it
 * again must fetch them again.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ads/RemoteConfigManager.h"
#include "cameras/CameraChanger.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/ProcessState.h"
#include "engine/render/MeshRenderer.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "hud/GUIManager.h"
#include "player/LaneRunner.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace sdtest {

using namespace Trevik::Kelvor;

// Counts one game event by name ("Jump", "Save", ...).
class EventCounter : public GameEventListener {
public:
    // Only events sent while this object lives are counted, so create it after any setup whose
    // events should not count.
    explicit EventCounter(std::string name) : name_(std::move(name)) { GameEventBus::Subscribe(this); }
    ~EventCounter() override { GameEventBus::Unsubscribe(this); }
    // The bus holds this object's address; a copy would never be subscribed, yet its destructor
    // would unsubscribe.
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    void OnEvent(const GameEvent& e) override {
        if (e.EventName == name_) ++count;
    }
    int count = 0;

private:
    std::string name_;
};

// The real "MainScene", headless, on a fresh install: loaded but not yet stepped, so a test can change
// scene values before the first frame.
class MainSceneFixture : public ::testing::Test {
protected:
    engine::Engine eng;
    LevelManager* lm = nullptr;
    GameManager* gm = nullptr;
    GUIManager* hud = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
        // Must be set before the load below. A derived fixture picks another stage by overriding
        // stage().
        MyGame::GameManager::currentStageNumber = stage();
        engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        scenes::RegisterAll();
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        // A failed assertion leaves only this function. A derived SetUp must check
        // HasFatalFailure() before it uses these pointers.
        ASSERT_TRUE(lm && gm && hud);
    }
    void TearDown() override { engine::Debug::enabled = true; }

    virtual int stage() const { return 1; }
    void Frames(int n) { eng.Run(n); }
    LaneRunner* Runner() {
        // Null when the level has no character, so callers that dereference the result need one to
        // be present.
        if (lm->CurrentPlayableCharacters.empty()) return nullptr;
        auto* pc = lm->CurrentPlayableCharacters.front().get();
        return pc ? pc->gameObject().GetComponent<LaneRunner>() : nullptr;
    }
    // Skips the countdown: the run is in progress after the first frame.
    void StartAtOnce() {
        lm->StartCountdown = 0;
        Frames(1);
        ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
    }
    std::string Countdown() { return hud->CountdownText ? hud->CountdownText->text : "<none>"; }
};

}  // namespace sdtest
