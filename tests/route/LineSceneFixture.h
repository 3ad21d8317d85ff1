/*
 * Loads the whole main scene for a test and gives it handles to the run, the track, the pool and
 * the spawner. SetUp resets the process state, picks station, seed and language, and only then
 * loads the scene, which starts from those values. Tests then drive time themselves through
 * Frames(), usually after StartAtOnce() has skipped the countdown.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "cameras/CameraChanger.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "route/DistanceSpawnerEx.h"
#include "route/SpikeSpawnersManager.h"
#include "route/StageGate.h"
#include "route/StageInfoManager.h"
#include "route/StageManager.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace sdtest {

// The real "MainScene", headless, on a fresh install, starting at station `stage()`: loaded, not yet stepped.
class LineSceneTest : public ::testing::Test {
protected:
    engine::Engine eng;
    Trevik::Kelvor::LevelManager* lm = nullptr;
    Trevik::Kelvor::GameManager* gm = nullptr;
    StageManager* track = nullptr;
    StagePooler* pool = nullptr;
    Trevik::Kelvor::DistanceSpawnerEx* spawner = nullptr;
    SpikeSpawnersManager* patternSwitch = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
        engine::Random::InitState(11);
        // Set before the scene loads, so a subclass chooses the starting station by overriding
        // stage().
        MyGame::GameManager::currentStageNumber = stage();
        engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        scenes::RegisterAll();
        eng.LoadSceneNow("MainScene");
        lm = Trevik::Kelvor::LevelManager::Instance();
        gm = Trevik::Kelvor::GameManager::Instance();
        track = engine::GameObject::FindObjectOfType<StageManager>(true);
        pool = engine::GameObject::FindObjectOfType<StagePooler>(true);
        spawner = engine::GameObject::FindObjectOfType<Trevik::Kelvor::DistanceSpawnerEx>(true);
        patternSwitch = engine::GameObject::FindObjectOfType<SpikeSpawnersManager>(true);
        ASSERT_TRUE(lm && gm && track && pool && spawner && patternSwitch);
    }
    void TearDown() override {
        engine::Debug::enabled = true;
        MyGame::GameManager::ResetState();
    }

    virtual int stage() const { return 1; }
    void Frames(int n, double seconds = 1.0 / 30.0) { eng.Run(n, seconds); }
    // A fatal assertion leaves only this helper, so a test that must stop too checks
    // HasFatalFailure() after the call.
    void StartAtOnce() {
        lm->StartCountdown = 0;
        Frames(1);
        ASSERT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    }
    CamPos Camera() const { return CameraChanger::Instance() ? CameraChanger::Instance()->livePosition() : CamPos::None; }
    // Panel k counts from 1: station 2 starts at index 20 on the normal route, so its panel 5 is
    // 20 + 5 - 1 = 24.
    static int Entry(int station, int k) { return StageInfoManager::getStationMapList(station) + k - 1; }
    // The index is not range-checked, so it must lie within the built route map.
    static const StageMap& Map(int index) { return StageInfoManager::Instance().stageMapList[static_cast<size_t>(index)]; }
    // The runner passing a gate that carries route-map index `index` (the panels exist after the first frame).
    void PassGate(int index) {
        // Borrows the gate of the last panel in the list. Its own index is put back after the
        // pass, so the panel keeps its place in the route when the runner really gets there.
        engine::Transform* t = track->generatedStageList.back()->transform().Find("GateCollider");
        auto* gate = t->gameObject().GetComponent<StageGate>();
        const int kept = gate->mapIndex;
        gate->mapIndex = index;
        gate->Pass();
        gate->mapIndex = kept;
    }
};

}  // namespace sdtest
