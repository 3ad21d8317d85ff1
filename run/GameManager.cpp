#include "run/GameManager.h"
#include "player/PowerUps.h"
#include "run/Missions.h"

#include "audio/SoundManager.h"
#include "characters/Character.h"
#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "hud/GUIManager.h"
#include "player/PlayableCharacter.h"
#include "runstate/GameEvent.h"
#include "run/LevelManager.h"
#include "state/GameManager.h"

namespace Trevik::Kelvor {

namespace {
// The pieces below the run reach this service as RunState::Current().
const bool published = (RunState::find = [] { return static_cast<RunState*>(GameManager::Instance()); }, true);
}  // namespace

void GameManager::Awake() {
    if (!ClaimInstance(this, false)) return;
}

void GameManager::OnDestroy() { ReleaseInstance(this); }
void GameManager::OnEnable() { engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(this); }
void GameManager::OnDisable() { engine::EventBus<engine::ApplicationWillEnterBackground>::Unsubscribe(this); }

void GameManager::OnEvent(const engine::ApplicationWillEnterBackground&) {
    // Heard again (focus lost, then minimised) it must not toggle the pause off.
    if (Status == GameStatus::GameInProgress || Status == GameStatus::BeforeGameStart) Pause();
    // As on quitting; the coins of the run are written with the rest.
    GameEvent::Trigger("Save");
    MyGame::GameManager::SaveGameData();
}

void GameManager::Start() {
    engine::Application::vSyncCount = 0;
    engine::Application::targetFrameRate = 30;

    // Lives come from the "LIFE" level of the character the run controller placed.
    if (LevelManager* lm = LevelManager::Instance(); lm && !lm->CurrentPlayableCharacters.empty()) {
        if (PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get())
            if (auto* record = pc->gameObject().GetComponent<Pomral::Character>()) {
                // Both counts start equal; without a character or its record, the header's
                // defaults stand.
                TotalLives = record->hpLevel;
                CurrentLives = record->hpLevel;
            }
    }

    // Gives ResetTimeScale a valid value even if SetTimeScale has not run yet.
    _savedTimeScale = TimeScale;
    engine::Time::timeScale = TimeScale;

    if (GUIManager* hud = GUIManager::Instance()) hud->Initialize();

    if (engine::GameObject* light = engine::GameObject::Find("White Light"))
        if (auto* l = light->GetComponent<engine::Light>())
            l->shadows = MyGame::GameManager::drawMode == MyGame::DrawMode::std ? engine::LightShadows::Hard
                                                                                 : engine::LightShadows::None;
}

void GameManager::SetStatus(GameStatus newStatus) {
    if (Status == GameStatus::Paused && newStatus != GameStatus::Paused) {
        // Example: GameOver arriving during a pause is stored here while Status stays Paused;
        // UnPause then makes it GameOver.
        _statusBeforePause = newStatus;
        return;
    }
    Status = newStatus;
}

void GameManager::AutoIncrementScore(bool status) {
    // Each run start (every lost life, every station) asks again: a second sequence would double the points.
    StopSequence(_autoIncrement);
    // Stopping leaves an empty handle, so the old sequence is not kept.
    _autoIncrement = status ? StartSequence(PointsSequence()) : engine::SequenceHandle{};
}

engine::Sequence GameManager::PointsSequence() {
    for (;;) {
        // _pointsPerSecond acts only as an on/off switch; the amount comes from the distance
        // value. A DistanceTraveledAdd of 20 gives 2 points per 0.1 s tick, about 20 a second.
        if (Status == GameStatus::GameInProgress && _pointsPerSecond != 0)
            if (LevelManager* lm = LevelManager::Instance()) AddPoints(lm->DistanceTraveledAdd / 10);
        co_await engine::WaitSeconds(0.1f);
    }
}

void GameManager::AddPoints(float pointsToAdd) {
    Points += pointsToAdd * PowerUps::ScoreFactor() * Missions::ScoreMultiplier();
    if (GUIManager* hud = GUIManager::Instance()) hud->RefreshPoints();
}

void GameManager::SetPoints(float points) {
    Points = points;
    if (GUIManager* hud = GUIManager::Instance()) hud->RefreshPoints();
}

void GameManager::SetLives(int lives) {
    CurrentLives = lives;
    if (GUIManager* hud = GUIManager::Instance()) hud->InitializeLives();
}

void GameManager::LoseLives(int lives) {
    CurrentLives -= lives;
    if (GUIManager* hud = GUIManager::Instance()) hud->InitializeLives();
}

void GameManager::SetTimeScale(float t) {
    // Only one earlier scale is remembered: going from 1 to 0.5 and then 0.25, a reset returns to
    // 0.5.
    _savedTimeScale = engine::Time::timeScale;
    engine::Time::timeScale = t;
}

void GameManager::ResetTimeScale() { engine::Time::timeScale = _savedTimeScale; }

void GameManager::Pause() {
    if (_sceneChanging) return;
    if (engine::Time::timeScale > 0) {
        // Only a run in progress or counting down pauses: after the last hit (life lost, the game-over screen
        // on its way), over the end screens or a reached station there is nothing to pause, and a pause there
        // left its overlay under the game-over screen with the status stuck at paused.
        if (Status != GameStatus::GameInProgress && Status != GameStatus::BeforeGameStart) return;
        SetTimeScale(0);
        _statusBeforePause = Status;
        SetStatus(GameStatus::Paused);
        MyGame::SoundManager::SetMusicDown(true);
        GameEvent::Trigger("PauseOn");
    } else {
        UnPause();
    }
}

void GameManager::UnPause() {
    // Scene changes unpause whatever the state: the status saved at an old pause must not come back.
    if (Status != GameStatus::Paused) return;
    MyGame::SoundManager::SetMusicDown(false);
    ResetTimeScale();
    // Assigned directly, because SetStatus would still see Paused and only store the value again.
    Status = _statusBeforePause;
    GameEvent::Trigger("PauseOff");
}

void GameManager::OnApplicationQuit() { GameEvent::Trigger("Save"); }

}  // namespace Trevik::Kelvor
