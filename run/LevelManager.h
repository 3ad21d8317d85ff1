#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Bounds.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

// The run controller of the main scene: places the character, prepares and counts down the run, starts
// it, and every frame advances distance and speed; answers the bounds questions of the movers; changes
// scenes with a fade; owns the fog and invincibility gimmicks.
class LevelManager : public engine::Component, public engine::SingleInstance<LevelManager>, public RunCourse {
public:
    // The figures the pieces of the run below this floor read (InitialSpeed, MaximumSpeed, ControlScheme,
    // isStartStage, LifeLostExplosion, InvincibleBreakEffect, Speed, DistanceTraveledGauge,
    // CurrentPlayableCharacters, RespawnTime, isInvincible, InvincibleTime, InvincibleMaxTime) are RunCourse's.

    // ---- scene settings ----
    engine::Ref<engine::GameObject> StartingPosition;
    std::vector<std::string> PlayableCharacters;  // character templates
    float DistanceBetweenCharacters = 1;
    float PointsPerSecond = 20;
    engine::Bounds RecycleBounds;
    engine::Bounds DeathBounds;
    float MaximumSpeed_saved = 50;
    float SpeedAcceleration = 1;
    float IntroFadeDuration = 1;
    float OutroFadeDuration = 1;
    int StartCountdown = 0;
    std::string StartText;
    engine::Ref<engine::GameObject> SwipeZone2;
    bool displayTitle = false;
    engine::Ref<engine::GameObject> myCamera;

    std::string GoalEffect;
    float LifeLostTime = 0;

    // ---- run state ----
    float DistanceTraveled = 0;
    float DistanceTraveledAdd = 0;
    float RunningTime = 0;
    bool _temporarySpeedFactorActive = false;
    float _temporarySpeedFactor = 1;
    float _temporarySpeedFactorRemainingTime = 0;
    float _temporarySavedSpeed = 0;
    bool isShowedMessage1 = false;
    bool isShowedMessage2 = false;
    engine::Bounds _tmpRecycleBounds;

    // ---- gimmicks ----
    static constexpr float kFogClearDensity = 0.003f;
    static constexpr float kFogDeepDensity = 0.02f;
    static constexpr float kFogLightDensity = 0.008f;
    engine::Ref<engine::GameObject> MessageText;
    bool isFogOn = false;
    engine::Tween twnTxt, twn, twn1, twn2;
    engine::TweenSequence sequence;
    std::string InvincibleRunEffect;
    engine::Ref<engine::GameObject> InvincibleRunEffectObj;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void PrepareStart();
    virtual engine::Sequence PrepareStartCountdown();
    virtual void ResetScores() override;
    virtual void LevelStart() override;
    virtual void InstantiateCharacters();
    virtual void ResetLevel();
    virtual void ResetLevelWithoutCharactor();
    virtual void ManageControlScheme();
    virtual void SetSpeed(float newSpeed) override;
    virtual void AddSpeed(float speedAdded);
    virtual void TemporarilyMultiplySpeed(float factor, float duration) override;
    virtual void HandleSpeedFactor();
    virtual bool CheckRecycleCondition(const engine::Bounds& objectBounds, float destroyDistance) override;
    virtual bool CheckDeathCondition(const engine::Bounds& objectBounds) override;
    virtual void GotoLevel(const std::string& levelName);
    virtual engine::Sequence GotoLevelCo(std::string levelName);
    virtual void GameOverAction() override;
    virtual void LifeLostAction() override;
    // Starts the kill of `player` while the game is in progress; a second kill before the first has taken
    // its life is the same hit.
    virtual void KillCharacter(PlayableCharacter* player) override;
    virtual engine::Sequence KillCharacterCo(engine::Ref<PlayableCharacter> player);
    // One life is lost and the run goes on or ends; only a game in progress can lose one.
    virtual void AllCharactersAreDead();
    // The run is over for good: the game-over screen, status, music and event.
    void ShowGameOver();

    bool CanMoveObjects() const override;
    void ChangeSpeed(float per) override;
    void StageClearAction() override;

    void ResetStageGimmick();
    void SetStageGimmick() override;
    void SetStageGimmick_Fog();
    void ChangeInvincible(bool mode) override;
    void ChangeInvinciblePlayer(bool mode);
    // The fog window: the gate passed last lies on entries 7 to 30 of station 14's stretch.
    static bool IsInFogWindow(int mapIndex);
    // Invincibility of the chosen character; 0 on its record means 10 seconds.
    static float InvincibilityLength();

    engine::GameObject& CourseObject() override { return gameObject(); }

private:
    bool killPending_ = false;
};

}  // namespace Trevik::Kelvor
