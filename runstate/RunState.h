#pragma once
#include "runstate/GameStatus.h"

namespace Trevik::Kelvor {

// The game-state service as the pieces of a run below it see it (runners, track, HUD, sound): the run's
// status, points and lives, and the few things they ask of it. The service itself (GameManager, with the
// run's other controllers above these pieces) provides it; Current() is what its Instance() is, seen from here.
class RunState {
public:
    int TotalLives = 3;
    int CurrentLives = 3;
    float Points = 0;
    int currentMapIndex = 0;
    float TimeScale = 1;
    GameStatus Status = GameStatus::BeforeGameStart;

    virtual void AddPoints(float pointsToAdd) = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;

    // The service of the loaded main scene, or null.
    static RunState* Current() { return find ? find() : nullptr; }
    // Set by the service's own translation unit as it is linked in, so the answer is always its Instance().
    static inline RunState* (*find)() = nullptr;

protected:
    RunState() = default;
    RunState(const RunState&) = default;
    RunState& operator=(const RunState&) = default;
    ~RunState() = default;
};

}  // namespace Trevik::Kelvor
