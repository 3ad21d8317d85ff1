/*
 * Reacts to the player touching a panel's gate, outside the title scene. Entering runs Pass, which
 * compares the panel's station with the one being played; leaving clears the track's panel delay.
 */
#include "route/StageGate.h"

#include "audio/SoundManager.h"
#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "route/StageInfoManager.h"
#include "route/StageManager.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"
#include "state/GameManager.h"
#include "state/SceneIds.h"

bool StageGate::InTitleScene() { return engine::Engine::Current().activeSceneName() == SceneId::kTitle; }

void StageGate::OnTriggerEnter(engine::Collider& other) {
    if (InTitleScene() || !other.gameObject().CompareTag("Player")) return;
    Pass();
}

void StageGate::OnTriggerExit(engine::Collider& other) {
    if (InTitleScene() || !other.gameObject().CompareTag("Player")) return;
    if (StageManager* track = StageManager::Instance()) track->isPanelDelay = false;
}

void StageGate::Pass() {
    using MyGame::GameManager;
    auto* state = Trevik::Kelvor::RunState::Current();
    auto* level = Trevik::Kelvor::RunCourse::Current();
    // Recorded before the range check, so even an index outside the map reaches the run state.
    if (state) state->currentMapIndex = mapIndex;

    const auto& map = StageInfoManager::Instance().stageMapList;
    if (mapIndex < 0 || mapIndex >= static_cast<std::int32_t>(map.size())) return;
    const StageMap& e = map[static_cast<size_t>(mapIndex)];
    const std::int32_t station = e.stageInfo ? e.stageInfo->num : 0;

    // The start flag sends the first gate of a run down this branch whatever its station, so
    // starting does not count as clearing a stage.
    if (station == GameManager::currentStageNumber || (level && level->isStartStage)) {
        if (level) level->SetStageGimmick();
        if (CameraChanger* cams = CameraChanger::Instance()) cams->ManageVirtualCamera();
    } else {
        GameManager::currentStageNumber = station;
        // The record only rises: with a high of 5, reaching station 4 sets the current number to 4
        // and keeps 5. Both are set before the save so that it can include them.
        if (GameManager::highStageNumber < station) GameManager::highStageNumber = station;
        GameManager::SaveGameData();
        MyGame::SoundManager::SEPlayRewarded();
        if (level) level->StageClearAction();
    }
    if (level) level->isStartStage = false;
}
