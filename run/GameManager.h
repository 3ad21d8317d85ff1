#pragma once
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "runstate/RunState.h"

namespace Trevik::Kelvor {

// The run's game-state service: status, points, lives, pause and time scale. One per main scene.
class GameManager : public engine::Component,
                    public engine::SingleInstance<GameManager>,
                    public RunState,
                    public engine::EventListener<engine::ApplicationWillEnterBackground> {
public:
    // Its figures (TotalLives, CurrentLives, Points, currentMapIndex, TimeScale, Status) are RunState's: the
    // pieces of the run below this floor read them there.

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The app goes to the background: a run (or its countdown) is paused and the progress is saved, since
    // a phone may end the process there.
    void OnEvent(const engine::ApplicationWillEnterBackground&) override;

    // While paused, a new status (the game over that follows a last hit in real time, a run that starts
    // or goes on) takes effect behind the pause: it is the status the pause returns to.
    void SetStatus(GameStatus newStatus);
    void SetPointsPerSecond(float value) { _pointsPerSecond = value; }
    // True starts the points sequence, replacing one already running (one sequence at a time, however
    // often the run starts again); false stops it.
    void AutoIncrementScore(bool status);
    void AddPoints(float pointsToAdd) override;
    void SetPoints(float points);
    void SetLives(int lives);
    void LoseLives(int lives);
    void SetTimeScale(float t);
    void ResetTimeScale();
    void Pause() override;
    // The run controller is leaving the scene (the fade out, then the load): from here nothing pauses, as a
    // pause would stop the wait before the load with the screen already dark.
    void SceneChangeStarted() { _sceneChanging = true; }
    // Ends a pause, bringing back the status before it; nothing happens unless the status is paused.
    void UnPause() override;
    // Raised as the "Save" game event when the application quits.
    static void OnApplicationQuit();

    float pointsPerSecond() const { return _pointsPerSecond; }

private:
    engine::Sequence PointsSequence();

    float _savedTimeScale = 1;
    float _pointsPerSecond = 0;
    GameStatus _statusBeforePause = GameStatus::BeforeGameStart;
    bool _sceneChanging = false;
    engine::SequenceHandle _autoIncrement;
};

}  // namespace Trevik::Kelvor
