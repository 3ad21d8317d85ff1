/*
 * Drives a run from scene start to its end: it spawns the runner, counts down, keeps speed and
 * distance, and handles deaths, stage clear, fog and invincibility. The run's status in
 * GameManager is the shared switch: LevelStart sets it to GameInProgress, Update adds distance
 * only in that state, and KillCharacter ignores hits outside it. Update moves Speed towards
 * MaximumSpeed, which ChangeSpeed raises in steps from the value saved in Start, so Start must
 * come first. Steps that take time are coroutines, which look up the managers again after a wait
 * instead of keeping pointers.
 */
#include "run/LevelManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/SceneIds.h"
#include "state/StringEncryptor.h"

#include <algorithm>

#include "state/ScoreHistory.h"

#include "audio/SoundManager.h"
#include "cameras/CameraChanger.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"
#include "hud/HitFlash.h"
#include "hud/GUIManager.h"
#include "player/EffectPool.h"
#include "player/LaneRunner.h"
#include "player/PlayableCharacter.h"
#include "route/StageInfoManager.h"
#include "runstate/GameEvent.h"
#include "run/GameManager.h"
#include "runstate/RunTally.h"
#include "run/SecondChance.h"
#include "state/GameManager.h"
#include "text/TextManager.h"

namespace Trevik::Kelvor {

namespace {
// The pieces below the run reach this controller as RunCourse::Current().
const bool published = (RunCourse::find = [] { return static_cast<RunCourse*>(LevelManager::Instance()); }, true);
// Unqualified GameManager is the run's own, holding status, points and lives; MyGame::GameManager
// is a different class, with the stage number, input mode and saving. Both helpers here can return
// null, so callers test the result.
GameManager* State() { return GameManager::Instance(); }
GUIManager* Hud() { return GUIManager::Instance(); }
}  // namespace

void LevelManager::Awake() {
    if (!ClaimInstance(this, false)) return;
}

void LevelManager::OnDestroy() { ReleaseInstance(this); }

// ---- scene start ----

void LevelManager::Start() {
    // The wallet saves on every coin: the key behind the saved values, the cipher's room and the wallet's
    // own stored entry are ready before the first one.
    MyCrptPlayerPrefs::Prepare();
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->PrepareSave();
    // Likewise the run's sounds: the first coin, jump or hit reads no file in its frame.
    MyGame::SoundManager::PrepareRunEffects();
    Speed = InitialSpeed;
    DistanceTraveled = DistanceTraveledAdd = DistanceTraveledGauge = 0;
    // The base ChangeSpeed works from. It has to be taken before the first ChangeSpeed, or an
    // already raised maximum would become the base.
    MaximumSpeed_saved = MaximumSpeed;

    InstantiateCharacters();
    ManageControlScheme();

    // BeforeGameStart is set ahead of PrepareStart below, which may go straight to GameInProgress;
    // in the other order this would undo the start.
    if (GameManager* gm = State()) {
        gm->SetStatus(GameStatus::BeforeGameStart);
        gm->SetPointsPerSecond(PointsPerSecond);
    }

    if (GUIManager* hud = Hud()) {
        hud->SetLevelName(engine::Engine::Current().activeSceneName());
        hud->FaderOn(false, IntroFadeDuration);
        hud->ResetDistanceGauge();
        // The player's input mode has the last word on ControlScheme, whatever value
        // ManageControlScheme worked with above.
        if (MyGame::GameManager::inputMode == MyGame::InputMode::swipe) {
            ControlScheme = Controls::Swipe;
            if (SwipeZone2) SwipeZone2->SetActive(true);
            if (engine::Transform* lr = hud->transform().Find("Canvas/LeftRight")) lr->gameObject().SetActive(false);
        } else {
            ControlScheme = Controls::LeftRight;
            if (SwipeZone2) SwipeZone2->SetActive(false);
        }
    }

    // Fog density lives in the engine's render settings, not in this object, so it is put back to
    // clear explicitly before the run begins.
    ResetStageGimmick();
    if (CameraChanger* cams = CameraChanger::Instance()) cams->CameraChange(CamPos::Top);
    if (!displayTitle) PrepareStart();
    // Cleared only after PrepareStart has read it to choose between a countdown and an immediate
    // start. Unless it is set again, a later PrepareStart, such as the one from ResetLevel, starts
    // at once.
    StartCountdown = 0;
    isStartStage = true;

    if (MyGame::GameManager::currentStageNumber <= 16)
        MyGame::SoundManager::BGMPlayMain();
    else
        MyGame::SoundManager::BGMPlayMain2();
}

// Fills CurrentPlayableCharacters. A prefab that cannot be made or has no PlayableCharacter is
// skipped, so the list can be shorter than PlayableCharacters, or empty; users of front() must
// test for that first.
void LevelManager::InstantiateCharacters() {
    CurrentPlayableCharacters.clear();
    engine::Vec3 start = StartingPosition ? StartingPosition->transform().position() : engine::Vec3{};
    engine::Quat rotation = StartingPosition ? StartingPosition->transform().rotation() : engine::Quat{};
    for (size_t i = 0; i < PlayableCharacters.size(); ++i) {
        // The chosen character replaces the name set in the scene, for every entry. Without a
        // registry or a current template the scene's name stays.
        if (auto* registry = Pomral::CharacterManager::Instance())
            if (const Pomral::CharacterTemplate* chosen = registry->CurrentTemplate())
                PlayableCharacters[i] = chosen->templateName;
        engine::GameObject* g = engine::GameObject::Instantiate(PlayableCharacters[i]);
        if (!g) continue;
        // Characters line up along x: with a distance of 2, the third one (i = 2) stands 4 from
        // the start.
        g->transform().SetPosition(start + engine::Vec3{DistanceBetweenCharacters * static_cast<float>(i), 0, 0});
        g->transform().SetRotation(rotation);
        auto* pc = g->GetComponent<PlayableCharacter>();
        if (!pc) continue;
        // Read back from the transform, so it must follow SetPosition; earlier it would store the
        // prefab's own position.
        pc->SetInitialPosition(g->transform().position());
        if (MyGame::GameManager::scrollMode == MyGame::ScrollMode::PLAYER) {
            // The world-moving runner is the only one the game uses; in the other mode the runner would run itself.
            if (auto* lane = g->GetComponent<LaneRunner>()) lane->SetEnabled(false);
        }
        CurrentPlayableCharacters.emplace_back(pc);
    }
    // Sent after the loop, so listeners find the list filled.
    GameEvent::Trigger("PlayableCharactersInstantiated");
}

void LevelManager::ManageControlScheme() {
    GUIManager* hud = Hud();
    if (!hud) return;
    const char* path = ControlScheme == Controls::Swipe       ? "Canvas/SwipeZone"
                       : ControlScheme == Controls::LeftRight ? "Canvas/LeftRight"
                                                              : "Canvas/MainActionButton";
    if (engine::Transform* t = hud->transform().Find(path)) t->gameObject().SetActive(true);
}

// ---- preparation and start ----

void LevelManager::PrepareStart() {
    isInvincible = false;
    if (StartCountdown <= 0) {
        LevelStart();
        return;
    }
    if (GameManager* gm = State()) gm->SetStatus(GameStatus::BeforeGameStart);
    StartSequence(PrepareStartCountdown());
}

// Timeline for a StartCountdown of 3 with a StartText: one second without a number, then 3, 2 and
// 1 for a second each, then the text for a second, so the run starts after about five seconds of
// scaled time. Without a text it is four.
engine::Sequence LevelManager::PrepareStartCountdown() {
    // Read when the coroutine's body first runs, so StartCountdown must still hold its value at
    // that moment.
    int count = StartCountdown;
    if (GUIManager* hud = Hud()) hud->SetCountdownActive(true);
    ResetScores();
    MyGame::SoundManager::SEPlayTrainBell_wait();
    co_await engine::WaitSeconds(1);
    while (count > 0) {
        if (GUIManager* hud = Hud()) hud->SetCountdownText(std::to_string(count));
        --count;
        co_await engine::WaitSeconds(1);
    }
    if (!StartText.empty()) {
        if (GUIManager* hud = Hud()) {
            hud->SetCountdownText(StartText);
            hud->SetCountdownScale();
        }
        co_await engine::WaitSeconds(1);
    }
    if (GUIManager* hud = Hud()) hud->SetCountdownActive(false);
    LevelStart();
    if (MyGame::GameManager::currentStageNumber == 1) {
        // The run is already going here. The wait is in real time, so the time scale does not
        // change when the tutorial appears.
        co_await engine::WaitRealtime(0.8f);
        if (GUIManager* hud = Hud()) hud->DisplayTutorial();
    }
}

void LevelManager::ResetScores() {
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->ResetStageCoin();
    DistanceTraveled = 0;
    DistanceTraveledAdd = 0;
    if (GameManager* gm = State()) gm->SetPoints(0);
    if (SecondChance* chance = SecondChance::Instance()) chance->ForgetRunEntry();
}

// Also the way back into play after a lost life, so points, distance and speed must not be reset
// here. The status changes before the event, so GameStart listeners already see a run in progress.
void LevelManager::LevelStart() {
    if (GameManager* gm = State()) {
        gm->SetStatus(GameStatus::GameInProgress);
        gm->AutoIncrementScore(true);
    }
    GameEvent::Trigger("GameStart");
}

void LevelManager::ResetLevel() {
    InstantiateCharacters();
    PrepareStart();
}

void LevelManager::ResetLevelWithoutCharactor() { PrepareStart(); }

// ---- every frame ----

void LevelManager::Update() {
    const float dt = engine::Time::deltaTime;
    if (GUIManager* hud = Hud()) hud->UpdateDistanceGauge();

    GameManager* gm = State();
    if (gm && gm->Status == GameStatus::GameInProgress) {
        // Distance follows the physics step, not the frame time.
        DistanceTraveledAdd = Speed * engine::Time::fixedDeltaTime;
        DistanceTraveled += DistanceTraveledAdd;
        if (GUIManager* hud = Hud()) hud->RefreshDistance();
        RespawnTime += dt;
        RunTally::secondsRunning += dt;
    }

    // Invincibility overrides the normal ramp: with a MaximumSpeed of 20, Speed is held at 30. In
    // the frame the time runs out, ChangeInvincible clears the flag but Speed still gets the
    // boosted value; the next Update takes the branch below and brings it back to 20.
    if (isInvincible) {
        InvincibleTime -= dt;
        if (InvincibleTime <= 0) ChangeInvincible(false);
        if (GUIManager* hud = Hud()) hud->UpdateInvGauge();
        Speed = MaximumSpeed + 10;
    } else if (Speed > MaximumSpeed) {
        Speed = MaximumSpeed;
    } else if (Speed < MaximumSpeed) {
        // May overshoot MaximumSpeed by less than one frame's gain; the branch above trims that in
        // the next Update.
        Speed += SpeedAcceleration * dt;
    }
    // Comes after the ramp, so in the frame a temporary factor ends, the restored speed is the one
    // that stays.
    HandleSpeedFactor();
    RunningTime += dt;
}

// Sets only the ceiling; Update then moves Speed to it. Steps count from the saved base and never
// add up: with a base of 20, per 49 gives 20, 50 gives 23 and 80 gives 27. Each message shows once
// until per falls below 50, which rearms both, so sliding from 85 to 60 and back to 85 does not
// repeat the second one.
void LevelManager::ChangeSpeed(float per) {
    if (per >= 80) {
        MaximumSpeed = MaximumSpeed_saved + 7;
        if (!isShowedMessage2) {
            if (GUIManager* hud = Hud()) hud->ShowMessage("SPEED UP ! !", 5);
            isShowedMessage2 = true;
        }
    } else if (per >= 50) {
        MaximumSpeed = MaximumSpeed_saved + 3;
        if (!isShowedMessage1) {
            if (GUIManager* hud = Hud()) hud->ShowMessage("SPEED UP ! ", 5);
            isShowedMessage1 = true;
        }
    } else {
        isShowedMessage1 = isShowedMessage2 = false;
        MaximumSpeed = MaximumSpeed_saved;
    }
}

// Neither setter clamps. The next Update pulls a value above MaximumSpeed back, ramps a lower one
// up, and overwrites either while the runner is invincible.
void LevelManager::SetSpeed(float newSpeed) { Speed = newSpeed; }
void LevelManager::AddSpeed(float speedAdded) { Speed += speedAdded; }

void LevelManager::TemporarilyMultiplySpeed(float factor, float duration) {
    _temporarySpeedFactor = factor;
    _temporarySpeedFactorRemainingTime = duration;
    // Saved only when no factor is active, so a second call does not build on the first: from 10,
    // a factor of 2 gives 20, and a factor of 3 during it gives 30, not 60. The flag is therefore
    // set last. The newer duration replaces the older.
    if (!_temporarySpeedFactorActive) _temporarySavedSpeed = Speed;
    Speed = _temporarySavedSpeed * factor;
    _temporarySpeedFactorActive = true;
}

// The time is tested before it is reduced, so the speed returns one call after the time is used
// up: a duration of 1 with frames of 0.5 ends on the third call.
void LevelManager::HandleSpeedFactor() {
    if (!_temporarySpeedFactorActive) return;
    if (_temporarySpeedFactorRemainingTime <= 0) {
        _temporarySpeedFactorActive = false;
        Speed = _temporarySavedSpeed;
    } else {
        _temporarySpeedFactorRemainingTime -= engine::Time::deltaTime;
    }
}

bool LevelManager::CheckRecycleCondition(const engine::Bounds& objectBounds, float destroyDistance) {
    // The margin is added to a fresh copy on each call, so it does not pile up: an extent of 50
    // and a distance of 10 test against 60, and the next call starts from 50 again. An object is
    // recycled once it no longer touches the grown box.
    _tmpRecycleBounds = RecycleBounds;
    _tmpRecycleBounds.extents += engine::Vec3{destroyDistance, destroyDistance, destroyDistance};
    return !objectBounds.Intersects(_tmpRecycleBounds);
}

bool LevelManager::CheckDeathCondition(const engine::Bounds& objectBounds) { return !objectBounds.Intersects(DeathBounds); }

bool LevelManager::CanMoveObjects() const {
    // On the title scene objects stand still whatever the run's status is.
    if (engine::Engine::Current().activeSceneName() == SceneId::kTitle) return false;
    GameManager* gm = GameManager::Instance();
    return gm && gm->Status == GameStatus::GameInProgress;
}

// ---- scene changes ----

void LevelManager::GotoLevel(const std::string& levelName) {
    // Stops the fog tweens and clears the density before the scene changes; both act on the
    // engine's render settings, not on something that goes away with this object.
    ResetStageGimmick();
    if (GameManager* gm = State()) {
        gm->UnPause();
        gm->SceneChangeStarted();
    }
    if (GUIManager* hud = Hud()) hud->FaderOn(true, OutroFadeDuration);
    StartSequence(GotoLevelCo(levelName));
}

// The name is taken by value because the coroutine outlives the GotoLevel call; a reference could
// point at a string that is already gone when the wait ends.
engine::Sequence LevelManager::GotoLevelCo(std::string levelName) {
    // WaitSeconds runs on scaled time, so with a time scale of zero it would not end; the fade's
    // wait is skipped then and the scene loads straight away.
    if (engine::Time::timeScale > 0) co_await engine::WaitSeconds(OutroFadeDuration);
    if (GameManager* gm = State()) gm->UnPause();
    engine::Engine::Current().LoadScene(levelName);
}

// ---- deaths and stage clear ----

void LevelManager::GameOverAction() {
    if (GameManager* gm = State()) gm->UnPause();
    // A restart is a load of the same scene, so Start sets everything up anew.
    GotoLevel(engine::Engine::Current().activeSceneName());
}

void LevelManager::LifeLostAction() {}

void LevelManager::KillCharacter(PlayableCharacter* player) {
    // Two obstacle parts touched in one physics step (a train of several cars) are one hit, not two lives;
    // and a runner left outside the level after the end is not hurt again every frame.
    GameManager* gm = State();
    // Two guards follow each other: killPending_ covers the time from the hit until the coroutine
    // resumes, and the status covers the time after the last life. With lives left, the status is
    // back to GameInProgress at once and the next hit counts.
    if (killPending_ || !gm || gm->Status != GameStatus::GameInProgress) return;
    killPending_ = true;
    StartSequence(KillCharacterCo(player));
}

// Holds a reference that can be tested, not a raw pointer, since the coroutine may run on after
// the runner is gone.
engine::Sequence LevelManager::KillCharacterCo(engine::Ref<PlayableCharacter> player) {
    MyGame::SoundManager::SEPlayDamage();
    if (CameraChanger* cams = CameraChanger::Instance()) cams->Shake();
    HitFlash::Show();
    if (PlayableCharacter* p = player.get())
        if (auto* lane = p->gameObject().GetComponent<LaneRunner>()) StartSequence(lane->DamagedBlink(1.5f));
    co_await engine::WaitSeconds(0);
    // Dropped with no wait before AllCharactersAreDead, so no other hit gets in between, and a
    // later one can be accepted again.
    killPending_ = false;
    AllCharactersAreDead();
}

void LevelManager::AllCharactersAreDead() {
    GameManager* gm = State();
    // A runner outside the level is killed every frame: once the last life is gone (or the run has ended
    // otherwise), further kills must not take lives below zero or show the game over again.
    if (!gm || gm->Status != GameStatus::GameInProgress) return;
    LifeLostTime = 0;
    RespawnTime = 0;
    // After the last life the status stays LifeLost until ShowGameOver or an accepted offer moves
    // it on, which is what keeps further kills out during the pause below.
    gm->SetStatus(GameStatus::LifeLost);
    GameEvent::Trigger("LifeLost");
    gm->LoseLives(1);
    RunTally::livesLost += 1;
    if (gm->CurrentLives > 0) {
        // The runner goes on from almost a standstill and Update ramps it up again; points and
        // distance are kept.
        Speed = 0.5f;
        LevelStart();
        return;
    }
    // The run's points join the score history (and the high score); that saves the progress too. It is
    // saved before any offer to go on: a process killed while the offer shows has lost nothing.
    if (SecondChance* chance = SecondChance::Instance())
        chance->SaveRunScore(gm->Points);
    else
        MyGame::ScoreHistory::AddRunScore(gm->Points);
    MyGame::GameManager::SaveGameData();
    // The lambda captures nothing on purpose: the lambda object dies at the end of this statement
    // while its coroutine runs on, so captures, this included, would dangle. That is why the
    // managers are looked up after the wait. When Offer returns true, no game over is shown from
    // here.
    StartSequence([]() -> engine::Sequence {
        co_await engine::WaitRealtime(1);
        if (SecondChance* chance = SecondChance::Instance(); chance && chance->Offer()) co_return;
        if (LevelManager* lm = LevelManager::Instance()) lm->ShowGameOver();
    }());
}

void LevelManager::ShowGameOver() {
    if (GUIManager* hud = Hud()) hud->SetGameOverScreen(true);
    // KillReplay::Play refuses any other status, so the replay can only be watched from here on.
    if (GameManager* g = State()) g->SetStatus(GameStatus::GameOver);
    MyGame::SoundManager::BGMPlayGameOver();
    GameEvent::Trigger("GameOver");
}

void LevelManager::StageClearAction() {
    GameManager* gm = State();
    // A station is reached once: a second report (two gate colliders) would stack effects and screens.
    if (gm && gm->Status == GameStatus::GoalReached) return;
    if (gm) gm->SetStatus(GameStatus::GoalReached);
    RunTally::stationsReached += 1;
    if (!GoalEffect.empty()) {
        // The copy made with the stage, when there is one: the frame that reaches the station makes none.
        const engine::Vec3 cam = engine::Camera::main() ? engine::Camera::main()->transform().position() : engine::Vec3{};
        // Placed relative to the camera as it stands before the change to Around below: a camera
        // at x 100, y 3 puts the effect at 108.5, 4.8. Without a main camera the offsets count
        // from the origin.
        EffectPool::Spawn(GoalEffect, {cam.x + 8.5f, cam.y + 1.8f, 0});
    }
    if (CameraChanger* cams = CameraChanger::Instance()) cams->CameraChange(CamPos::Around);
    StartSequence([]() -> engine::Sequence {
        co_await engine::WaitRealtime(1);
        if (GUIManager* hud = Hud()) hud->SetStageClearScreen(true);
    }());
}

// ---- gimmicks: fog ----

bool LevelManager::IsInFogWindow(int mapIndex) {
    // An index outside the map, such as the -1 passed when there is no GameManager, counts as no
    // fog. Both ends of the window belong to it: for num 14, numInStageInfo 6 is clear, 7 and 30
    // are foggy, 31 is clear.
    const auto& map = StageInfoManager::Instance().stageMapList;
    if (mapIndex < 0 || mapIndex >= static_cast<int>(map.size())) return false;
    const StageMap& e = map[static_cast<size_t>(mapIndex)];
    return e.stageInfo && e.stageInfo->num == 14 && e.numInStageInfo >= 7 && e.numInStageInfo <= 30;
}

namespace {
engine::ui::TextBase* FogText(engine::GameObject* g) { return g ? g->GetComponent<engine::ui::TextBase>() : nullptr; }
void SetFog(float d) { engine::RenderSettings::fogDensity() = d; }
float GetFog() { return engine::RenderSettings::fogDensity(); }
}  // namespace

// The tweens are killed before the density is set; one still alive would write its own value over
// the clear one.
void LevelManager::ResetStageGimmick() {
    if (MessageText) MessageText->SetActive(false);
    twnTxt.Kill();
    sequence.Pause();
    sequence.Kill();
    twn.Pause();
    twn.Kill();
    twn1.Kill();
    twn2.Kill();
    isFogOn = false;
    SetFog(kFogClearDensity);
}

void LevelManager::SetStageGimmick() { SetStageGimmick_Fog(); }

void LevelManager::SetStageGimmick_Fog() {
    GameManager* gm = State();
    int index = gm ? gm->currentMapIndex : -1;
    if (IsInFogWindow(index)) {
        // Only the first call inside the window builds the text and tweens; later calls leave them
        // running, so endless loops do not stack up.
        if (!isFogOn) {
            if (MessageText) {
                MessageText->SetActive(true);
                if (auto* t = FogText(MessageText.get())) {
                    t->SetText(TextManager::Get(TextManager::KEY::FOG));
                    // The blinking never ends by itself, so its callbacks hold a checked reference
                    // and do nothing once the text is gone.
                    engine::Ref<engine::ui::TextBase> ref(t);
                    twnTxt = engine::TweenFloat([ref] { return ref ? ref->color.a : 0.0f; },
                                                [ref](float a) {
                                                    if (ref) ref->color.a = a;
                                                },
                                                0.25f, 1.0f)
                                 .SetLoops(-1, engine::LoopType::Yoyo)
                                 .SetTarget(t);
                }
            }
            // The density first climbs to deep over 10 seconds. The sequence then swings it to
            // light and back, 5 seconds each way, without end. Its delay must match this tween's
            // length, or both would write the density at once.
            twn = engine::TweenFloat(GetFog, SetFog, kFogDeepDensity, 10.0f);
            twn1 = engine::TweenFloat(kFogDeepDensity, kFogLightDensity, SetFog, 5.0f);
            twn2 = engine::TweenFloat(kFogLightDensity, kFogDeepDensity, SetFog, 5.0f);
            sequence = engine::MakeSequence();
            sequence.Append(twn1).Append(twn2);
            sequence.SetLoops(-1, engine::LoopType::Yoyo);
            sequence.SetDelay(10.0f);
        }
        isFogOn = true;
    } else if (isFogOn) {
        if (MessageText) {
            if (auto* t = FogText(MessageText.get())) t->SetText("");
            MessageText->SetActive(false);
        }
        twnTxt.Kill();
        twn.Kill();
        twn1.Kill();
        twn2.Kill();
        sequence.Kill();
        float before = GetFog();
        engine::TweenFloat(before, kFogClearDensity, SetFog, 5.0f);
        SetFog(kFogClearDensity);
        isFogOn = false;
    }
}

// ---- gimmicks: invincibility ----

float LevelManager::InvincibilityLength() {
    // Zero stands for no value: without a registry, a template or a length in its record,
    // invincibility lasts 10 seconds.
    float length = 0;
    if (auto* registry = Pomral::CharacterManager::Instance())
        if (const Pomral::CharacterTemplate* t = registry->CurrentTemplate()) length = t->record.InvincibleMaxTime;
    return length == 0 ? 10.0f : length;
}

void LevelManager::ChangeInvincible(bool mode) {
    isInvincible = mode;
    ChangeInvinciblePlayer(mode);
    // Refilled on switching off too, so the gauge is reset from a full value; the time does not
    // run down meanwhile, as Update counts only while isInvincible is set. A second star during
    // invincibility starts the full time again.
    InvincibleTime = InvincibleMaxTime = InvincibilityLength();
    if (GUIManager* hud = Hud()) hud->ResetInvGauge();
}

namespace {
// Every renderer below `g`, hidden ones too, walked in place: a star picked in play costs no list. A renderer
// gets its own material copies only when one of them changes (the star's trail, made anew for every
// invincibility, has none to change).
void SwapShaderBelow(engine::GameObject& g, const char* from, const engine::Shader* to) {
    for (auto& c : g.components()) {
        auto* r = dynamic_cast<engine::Renderer*>(c.get());
        if (!r) continue;
        const auto& shared = r->sharedMaterials();
        if (std::none_of(shared.begin(), shared.end(), [&](const auto& m) { return m && m->UsesShader(from); }))
            continue;
        for (auto& m : r->materials())
            if (m && m->UsesShader(from)) m->SetShader(to);
    }
    for (engine::Transform* c : g.transform().children()) SwapShaderBelow(c->gameObject(), from, to);
}
}  // namespace

void LevelManager::ChangeInvinciblePlayer(bool mode) {
    if (CurrentPlayableCharacters.empty()) return;
    PlayableCharacter* pc = CurrentPlayableCharacters.front().get();
    if (!pc) return;
    // The swap goes by shader name in both directions, so switching on twice finds no Standard
    // material left to change.
    const char* from = mode ? "Standard" : "Custom/GamingRGB";
    const engine::Shader* to = engine::Shader::Find(mode ? "Custom/GamingRGB" : "Standard");
    SwapShaderBelow(pc->gameObject(), from, to);
    if (mode) {
        // Made after the swap, so the new effect keeps its own shaders, and only when none exists,
        // so a second star adds no second trail. As a child of the runner it moves along with it.
        if (!InvincibleRunEffectObj && !InvincibleRunEffect.empty())
            InvincibleRunEffectObj = engine::GameObject::Instantiate(InvincibleRunEffect, &pc->transform());
    } else if (InvincibleRunEffectObj) {
        engine::GameObject::Destroy(InvincibleRunEffectObj.get());
        // Emptied so that the next invincibility makes a new effect.
        InvincibleRunEffectObj.reset();
    }
}

}  // namespace Trevik::Kelvor
