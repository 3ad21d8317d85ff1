#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"

namespace engine {
class GameObject;
}

namespace Trevik::Kelvor {

// Named here and defined on the runners' floor: the course holds its runners by handle only.
class PlayableCharacter;

enum class Controls { SingleButton = 0, LeftRight = 1, Swipe = 2 };

// The run controller as the pieces of a run below it see it (runners, track, HUD, cameras): the figures of
// the course they read (speed, distance, runners, invincibility) and what they ask of it (a kill, a bounds
// check, a speed change, the stage's gimmicks). LevelManager provides it; Current() is what its Instance()
// is, seen from here.
class RunCourse {
public:
    // ---- scene settings the pieces read ----
    float InitialSpeed = 10;
    float MaximumSpeed = 50;
    Controls ControlScheme = Controls::Swipe;
    bool isStartStage = true;
    std::string LifeLostExplosion;
    std::string InvincibleBreakEffect;

    // ---- figures of the run ----
    float Speed = 0;
    float DistanceTraveledGauge = 0;
    std::vector<engine::Ref<PlayableCharacter>> CurrentPlayableCharacters;
    float RespawnTime = 0;
    bool isInvincible = false;
    float InvincibleTime = 0;
    float InvincibleMaxTime = 10;

    virtual void LevelStart() = 0;
    virtual void ResetScores() = 0;
    virtual void SetSpeed(float newSpeed) = 0;
    virtual void TemporarilyMultiplySpeed(float factor, float duration) = 0;
    virtual void ChangeSpeed(float per) = 0;
    virtual bool CanMoveObjects() const = 0;
    virtual bool CheckRecycleCondition(const engine::Bounds& objectBounds, float destroyDistance) = 0;
    virtual bool CheckDeathCondition(const engine::Bounds& objectBounds) = 0;
    virtual void KillCharacter(PlayableCharacter* player) = 0;
    virtual void GameOverAction() = 0;
    virtual void LifeLostAction() = 0;
    virtual void StageClearAction() = 0;
    virtual void SetStageGimmick() = 0;
    virtual void ChangeInvincible(bool mode) = 0;
    // The scene object the controller sits on (it carries the camera shake's source).
    virtual engine::GameObject& CourseObject() = 0;

    // The run controller of the loaded main scene, or null.
    static RunCourse* Current() { return find ? find() : nullptr; }
    // Set by the controller's own translation unit as it is linked in, so the answer is always its Instance().
    static inline RunCourse* (*find)() = nullptr;

protected:
    RunCourse() = default;
    RunCourse(const RunCourse&) = default;
    RunCourse& operator=(const RunCourse&) = default;
    ~RunCourse() = default;
};

}  // namespace Trevik::Kelvor
