#include "hud/GUIManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdRouting.h"
#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/Memory.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/Tweens.h"
#include "cameras/CameraChanger.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Animation.h"
#include "engine/ui/PlayableDirector.h"
#include "hud/CoinCounter.h"
#include "hud/EndScreenRewards.h"
#include "hud/Popups.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/LaneRunner.h"
#include "player/PlayableCharacter.h"
#include "route/StageInfoManager.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"
#include "runstate/RunPopups.h"
#include "state/GameManager.h"
#include "state/Progress.h"

namespace Trevik::Kelvor {

int& GUIManager::showHintCount = MyGame::Progress::current.tallies.showHintCount;

namespace {
// The pieces of the run below the HUD show its popups through RunPopups; wired here, so wherever a HUD can
// exist they reach it.
const bool popupsWired = (RunPopups::pointsAdd = &ShowPointsAdd, RunPopups::nearMiss = &ShowNearMiss, true);

// Both the size each new countdown text is set to and the size the growing tween starts from.
constexpr float kCountdownFontSize = 280;

engine::ui::TextBase* TextOf(engine::GameObject* g) { return g ? g->GetComponent<engine::ui::TextBase>() : nullptr; }

// Does nothing when the child or its text widget is missing, so screens may leave labels out. A
// fontSize of 0 keeps the size the label has.
void SetChildText(engine::GameObject& parent, const char* child, const std::string& text, float fontSize = 0) {
    if (engine::Transform* t = parent.transform().Find(child))
        if (auto* w = t->gameObject().GetComponent<engine::ui::TextBase>()) {
            w->SetText(text);
            if (fontSize > 0) w->fontSize = fontSize;
        }
}
}  // namespace

void GUIManager::Awake() {
    if (!ClaimInstance(this, false)) return;
}

void GUIManager::OnDestroy() { ReleaseInstance(this); }
void GUIManager::OnEnable() { GameEventBus::Subscribe(this); }
void GUIManager::OnDisable() { GameEventBus::Unsubscribe(this); }

// Events are told apart by name, and other names are ignored.
void GUIManager::OnEvent(const GameEvent& e) {
    if (e.EventName == "PauseOn")
        SetPause(true);
    else if (e.EventName == "PauseOff")
        SetPause(false);
    else if (e.EventName == "GameStart")
        OnGameStart();
}

void GUIManager::Initialize() {
    RefreshPoints();
    InitializeLives();
    RefreshCoins();
    RefreshDistance();
    if (PointsAdd) PointsAdd->SetActive(false);
    if (TrickMessage) TrickMessage->SetActive(false);
    SetCountdownText("");
    // Without a countdown the run started before this, and its "GameStart" has already been heard.
    if (pauseButton) {
        const RunState* gm = RunState::Current();
        pauseButton->SetActive(gm && gm->Status == GameStatus::GameInProgress);
    }
    if (InvGaugeObj) InvGaugeObj->SetActive(false);
    if (StageClearScreen) StageClearScreen->SetActive(false);
    RefreshAdButtons();
}

// An ad button shows only while its press can show an ad: the network started for this launch has a
// rewarded ad loaded, and this screen's reward has not been paid yet.
void GUIManager::RefreshAdButtons() {
    const bool ready = AdRouting::RewardedReady();
    const struct {
        engine::GameObject* screen;
        bool paid;
    } screens[] = {{GameOverScreen.get(), goAdPaid_}, {StageClearScreen.get(), clearAdPaid_}};
    for (const auto& s : screens)
        if (s.screen)
            if (engine::Transform* ad = s.screen->transform().Find("AdBtn"))
                if (ad->gameObject().activeSelf() != (ready && !s.paid)) ad->gameObject().SetActive(ready && !s.paid);
}

void GUIManager::InitializeLives() {
    if (!HeartsContainer) return;
    engine::Transform& container = HeartsContainer->transform();
    // Children go at once: the new hearts take their places in this very frame.
    while (container.childCount() > 0) engine::GameObject::DestroyImmediate(&container.GetChild(0)->gameObject());
    RunState* gm = RunState::Current();
    int total = gm ? gm->TotalLives : 0;
    int lost = gm ? gm->TotalLives - gm->CurrentLives : 0;
    float W = engine::ui::RectTransform::Of(*HeartsContainer).rect().width;
    for (int i = 0; i < total; ++i) {
        engine::GameObject* heart = engine::GameObject::Instantiate(lost <= 0 ? "GUI/GUIHeartFull" : "GUI/GUIHeartEmpty");
        --lost;
        if (!heart) continue;
        heart->transform().SetParent(&container, false);
        float w = engine::ui::RectTransform::Of(*heart).rect().width;
        heart->transform().localPosition = {W * 0.5f - 55 * w * static_cast<float>(i), 0, 0};
    }
}

void GUIManager::OnGameStart() {
    if (pauseButton) pauseButton->SetActive(true);
    if (InvGaugeObj) InvGaugeObj->SetActive(false);
}

// Only shows or hides the pause screen; halting the run is not done here.
void GUIManager::SetPause(bool state) {
    if (PauseScreen) PauseScreen->SetActive(state);
}

void GUIManager::SetCountdownActive(bool state) {
    if (CountdownText) CountdownText->SetEnabled(state);
}

void GUIManager::SetCountdownText(const std::string& newText) {
    if (!CountdownText) return;
    // Each number is heard as it shows, and the start higher: the count reads without looking.
    if (!newText.empty() && newText != CountdownText->text)
        MyGame::SoundManager::SEPlayCountdown(!std::all_of(newText.begin(), newText.end(), [](char c) {
            return c >= '0' && c <= '9';
        }));
    CountdownText->SetText(newText);
    CountdownText->fontSize = kCountdownFontSize;
}

// Grows the countdown from 280 to 380 over 1.5 s. The size is tweened in whole numbers.
void GUIManager::SetCountdownScale() {
    if (!CountdownText) return;
    // The callback holds a Ref and tests it at each step, because the label may be destroyed while
    // the tween is still running.
    engine::Ref<engine::ui::RichText> text = CountdownText;
    engine::TweenInt(static_cast<int>(kCountdownFontSize), 380, [text](int v) {
        if (text) text->fontSize = static_cast<float>(v);
    }, 1.5f).SetTarget(CountdownText.get());
}

// ---- end screens ----

namespace {
// Takes a null screen and gives null for a missing child, so callers need only test the result.
engine::GameObject* Child(engine::GameObject* screen, const char* name) {
    engine::Transform* t = screen ? screen->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void SetActiveChild(engine::GameObject* screen, const char* name, bool active) {
    if (engine::GameObject* g = Child(screen, name)) g->SetActive(active);
}

// Whole numbers, halves to the even neighbour.
std::string Whole(float v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

void FillScoreAndCoins(engine::GameObject* screen) {
    if (!screen) return;
    const RunState* gm = RunState::Current();
    const Pomral::CoinManager* wallet = Pomral::CoinManager::Instance();
    SetChildText(*screen, "ScoreText", Whole(gm ? gm->Points : 0));
    SetChildText(*screen, "CoinText", PlusNumber(wallet ? wallet->stageCoins : 0));
}

void Replay(engine::GameObject* g) {
    if (!g) return;
    if (auto* director = g->GetComponent<engine::PlayableDirector>()) {
        director->Stop();
        director->Play();
    }
}
}  // namespace

void GUIManager::SetGameOverScreen(bool state) {
    // A screen already up is not shown again: its timeline would count the bonus up and pay it twice.
    const bool shownAlready = GameOverScreen && GameOverScreen->activeSelf();
    if (GameOverScreen) GameOverScreen->SetActive(state);
    FillScoreAndCoins(GameOverScreen.get());
    if (state) RefreshAdButtons();
    if (!state || shownAlready) return;
    // The run has stopped: a good moment to give back what it freed.
    engine::ReturnFreeMemory();
    if (MyGame::GameManager::firstBonusGetted == 0 && !welcomePending_) {
        welcomePending_ = true;
        StartSequence(WelcomeRewardLater());
    }
    const RunState* gm = RunState::Current();
    if (gm && gm->TotalLives == 1 && showHintCount <= 2 && !hintPending_) {
        hintPending_ = true;
        StartSequence(HintLater());
    }
    Replay(GameOverScreen.get());
}

engine::Sequence GUIManager::WelcomeRewardLater() {
    co_await engine::WaitRealtime(3);
    welcomePending_ = false;
    // Asked again now: the flag may have been set (and saved) in the meantime.
    if (MyGame::GameManager::firstBonusGetted != 0) co_return;
    ShowRewardUI(kWelcomeReward);
    // Set before SaveGameData, so that the save is made with the reward already marked as given.
    MyGame::GameManager::firstBonusGetted = 1;
    EndScreenTally::firstBonus = true;
    MyGame::GameManager::SaveGameData();
}

engine::Sequence GUIManager::HintLater() {
    co_await engine::WaitRealtime(3);
    hintPending_ = false;
    if (HintPanel) HintPanel->SetActive(true);
    ++showHintCount;
}

void GUIManager::SetStageClearScreen(bool state) {
    engine::GameObject* screen = StageClearScreen.get();
    const bool shownAlready = screen && screen->activeSelf();
    if (screen) screen->SetActive(state);
    if (!state) {
        // Hidden only: replaying its timeline here would pay the bonus again.
        if (auto* director = GetComponent<engine::PlayableDirector>()) director->Stop();
        return;
    }
    // The stretch is over: a good moment to give back what it freed (the next one builds its own).
    if (!shownAlready) engine::ReturnFreeMemory();
    const bool last = MyGame::GameManager::currentStageNumber == StageInfoManager::getLastStationNum();
    SetActiveChild(screen, "ContinueButton", !last);
    SetActiveChild(screen, "Title_StageClear", !last);
    SetActiveChild(screen, "GameClearPanel", last);
    if (last)
        if (engine::GameObject* panel = Child(screen, "GameClearPanel"))
            if (auto* anim = panel->GetComponent<engine::Animation>()) anim->Play();
    FillScoreAndCoins(screen);
    RefreshAdButtons();
    // Already up, its bonus has been counted: the count stays on the label.
    if (!shownAlready) {
        if (screen) SetChildText(*screen, "BonusText", "0");
        Replay(&gameObject());
    }
    if (last)
        if (engine::GameObject* button = Child(screen, "ContinueButton")) {
            button->SetActive(false);
            button->transform().SetPosition({0, -1300, 0});
        }
}

// ShowReward pays even when there is no panel, so a missing rewardUI loses the display and not the
// coins.
void GUIManager::ShowRewardUI(int reward) {
    if (rewardUI) rewardUI->SetActive(true);
    ShowReward(reward);
}

void GUIManager::Update() {
    // One reward a frame, the game over's first: the ad service only raised a flag, the coins are paid here.
    if (gettedGoRewardRestart) {
        gettedGoRewardRestart = false;
        OnAdGameOverRewarded();
    } else if (gettedClearRewardRestart) {
        gettedClearRewardRestart = false;
        OnAdStageClearRewarded();
    }
    // The rewarded ad loads (and after a show, loads again) while the end screens are up.
    if ((GameOverScreen && GameOverScreen->activeSelf()) || (StageClearScreen && StageClearScreen->activeSelf()))
        RefreshAdButtons();
}

void GUIManager::RequestAd(bool gameOver) {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    if (config && !config->AD_RewardEnabled) return;
    if ((gameOver ? goAdPaid_ : clearAdPaid_)) return;
    // The network started for this launch: a later answer that changes AD_Type has loaded nothing elsewhere.
    const std::string& adType = AdRouting::Network();
    if (adType != RemoteConfigManager::AD_Type_admob && adType != RemoteConfigManager::AD_Type_orvoads) return;
    (gameOver ? gettedGoRewardRestart : gettedClearRewardRestart) = false;
    // The ad may end after this scene is gone: the action holds the HUD weakly and only raises its flag.
    engine::Ref<GUIManager> self(this);
    RequestRewardedAd(adType, [self, gameOver] {
        if (GUIManager* hud = self.get()) (gameOver ? hud->gettedGoRewardRestart : hud->gettedClearRewardRestart) = true;
    });
}

void GUIManager::OnAdGameOverClick() { RequestAd(true); }
void GUIManager::OnAdStageClearClick() { RequestAd(false); }

void GUIManager::OnAdGameOverRewarded() {
    // Two ads may be asked for before the first is paid, and each raises the flag when it ends.
    // This guard lets only the first of them pay.
    if (goAdPaid_) return;
    goAdPaid_ = true;
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->AddCoins(kGameOverAdReward);
    // Comes after AddCoins, so that whatever the wallet wrote to the preferences goes into this
    // save.
    engine::Preferences::Save();
    MyGame::SoundManager::SEPlayGetCoins();
    SetActiveChild(GameOverScreen.get(), "AdBtn", false);
}

void GUIManager::OnAdStageClearRewarded() {
    // The stage clear screen has a paid flag of its own: an ad paid on the game over screen does
    // not use this one up.
    if (clearAdPaid_) return;
    clearAdPaid_ = true;
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->AddCoins(kStageClearAdReward);
    engine::Preferences::Save();
    MyGame::SoundManager::SEPlayGetCoins();
    SetActiveChild(StageClearScreen.get(), "AdBtn", false);
}

void GUIManager::OnContinueNext() {
    // A second tap, or one after the screen has gone, would start the stretch again with its points reset.
    if (!StageClearScreen || !StageClearScreen->activeSelf()) return;
    StageClearScreen->SetActive(false);
    if (auto* director = GetComponent<engine::PlayableDirector>()) director->Stop();
    ResetDistanceGauge();
    MyGame::SoundManager::SEPlayTrainBell();
    if (CameraChanger* cams = CameraChanger::Instance()) cams->ManageVirtualCamera();
    if (RunCourse* lm = RunCourse::Current()) {
        lm->SetSpeed(0.4f);
        lm->ResetScores();
        lm->LevelStart();
    }
}

void GUIManager::RefreshPoints() {
    if (!PointsText) return;
    RunState* gm = RunState::Current();
    // Points change every tenth of a second: rewrite the text only when the whole number shown changes.
    int points = gm ? static_cast<int>(std::lround(gm->Points)) : 0;
    if (points == pointsShown_) return;
    pointsShown_ = points;
    PointsText->SetText(std::to_string(points));
}

// The counters read the wallet every frame; this brings them up to date at once.
void GUIManager::RefreshCoins() {
    for (CoinCounter* counter : gameObject().GetComponentsInChildren<CoinCounter>(true)) counter->Show();
}

void GUIManager::RefreshDistance() {}

void GUIManager::SetLevelName(const std::string& name) {
    if (LevelText) LevelText->SetText(name);
}

// True fades to opaque black, false to fully transparent.
void GUIManager::FaderOn(bool state, float duration) {
    FaderTo(engine::Color{0, 0, 0, state ? 1.0f : 0.0f}, duration);
}

// The tween starts from the colour the image has, not from a fixed one, so a fade begun halfway
// through another goes on from there.
void GUIManager::FaderTo(engine::Color color, float duration) {
    if (!Fader) return;
    // An inactive image would not be drawn, so the object is switched on before the fade.
    Fader->gameObject().SetActive(true);
    engine::Ref<engine::ui::Image> image = Fader;
    engine::TweenColor([image] { return image ? image->color : engine::Color{}; },
                       [image](engine::Color c) {
                           if (image) image->color = c;
                       },
                       color, duration)
        .SetTarget(Fader.get());
}

// ---- route gauge ----

void GUIManager::ResetDistanceGauge() {
    gaugeValue = 0;
    gaugeMaxValue = 100;
    if (!distSli && gaugeObj) distSli = gaugeObj->GetComponent<engine::ui::Slider>();
    if (distSli) distSli->SetValue(0);

    auto& stations = StageInfoManager::Instance();
    int current = MyGame::GameManager::currentStageNumber;
    int nextIndex = StageInfoManager::getIndexByNumber(current + 1);
    int currentIndex = StageInfoManager::getIndexByNumber(current);
    const StageInfo* here = currentIndex >= 0 ? stations.StageInfos[static_cast<size_t>(currentIndex)].get() : nullptr;
    engine::GameObject* slider = distSli ? &distSli->gameObject() : gaugeObj.get();
    if (nextIndex < 0) {
        if (slider) {
            SetChildText(*slider, "NextName", "∞", 60);
            SetChildText(*slider, "PrevName", here ? here->GetLocalName() : "");
        }
        gaugeMaxDistance = 0;
    } else {
        const StageInfo* next = stations.StageInfos[static_cast<size_t>(nextIndex)].get();
        if (slider) {
            SetChildText(*slider, "NextName", next->GetLocalName());
            SetChildText(*slider, "PrevName", here ? here->GetLocalName() : "");
        }
        gaugeMaxDistance = here ? here->panelCount * PanelWidth : 0;
    }
    if (RunCourse* lm = RunCourse::Current()) lm->DistanceTraveledGauge = 0;
}

void GUIManager::UpdateDistanceGauge() {
    if (gaugeValue >= 100) return;
    // The last station has no next one: the stretch is endless, so the gauge and the speed steps stay
    // where they are instead of dividing by zero.
    if (!gaugeHasGoal()) return;
    RunCourse* lm = RunCourse::Current();
    if (!lm) return;
    gaugeValue = lm->DistanceTraveledGauge / gaugeMaxDistance * 100;
    lm->ChangeSpeed(gaugeValue);
    if (gaugeValue > 100) gaugeValue = 100;
    if (distSli) distSli->SetValue(gaugeValue);
}

// ---- invincibility gauge ----

void GUIManager::ResetInvGauge() {
    if (InvGaugeObj) InvGaugeObj->SetActive(true);
    InvGaugeValue = 100;
    blinkFlg = false;
}

void GUIManager::UpdateInvGauge() {
    RunCourse* lm = RunCourse::Current();
    if (!lm || !lm->isInvincible) {
        if (InvGaugeObj) InvGaugeObj->SetActive(false);
        return;
    }
    InvGaugeValue = lm->InvincibleMaxTime > 0 ? std::max(0.0f, lm->InvincibleTime / lm->InvincibleMaxTime * 100) : 0;
    if (lm->InvincibleTime <= 1 && !blinkFlg) {
        blinkFlg = true;
        if (!lm->CurrentPlayableCharacters.empty())
            if (PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get())
                if (auto* lane = pc->gameObject().GetComponent<LaneRunner>()) StartSequence(lane->DamagedBlink(1));
    }
    if (InvGaugeObj)
        if (auto* s = InvGaugeObj->GetComponent<engine::ui::Slider>()) s->SetValue(InvGaugeValue);
}

// ---- messages ----

void GUIManager::ShowMessage(const std::string& message, float seconds) {
    if (!MessageText) return;
    MessageText->SetActive(true);
    if (auto* t = TextOf(MessageText.get())) t->SetText(message);
    engine::Transform& tr = MessageText->transform();
    auto seq = engine::MakeSequence();
    // A tween of length 0 sets the scale to 1.5 at once; the next one shrinks the text to its
    // normal size over a second.
    seq.Append(engine::TweenScale(tr, engine::Vec3{1.5f, 1.5f, 0}, 0));
    seq.Append(engine::TweenScale(tr, engine::Vec3{1, 1, 0}, 1));
    seq.SetTarget(MessageText.get());
    // The wait starts together with the shrinking, not after it: with 3 seconds the text stands at
    // normal size for about the last two.
    StartSequence(HideMessageLater(seconds));
}

engine::Sequence GUIManager::HideMessageLater(float seconds) {
    co_await engine::WaitRealtime(seconds);
    // Tested again because the object may have been destroyed during the wait.
    if (MessageText) MessageText->SetActive(false);
}

void GUIManager::DisplayTutorial() {
    if (!Tutorial) return;
    if (auto* anim = Tutorial->GetComponent<engine::Animation>()) anim->Play();
}

void GUIManager::OnHintOKClick() {
    if (HintPanel) HintPanel->SetActive(false);
    MyGame::SoundManager::SEPlayClose();
}

}  // namespace Trevik::Kelvor
