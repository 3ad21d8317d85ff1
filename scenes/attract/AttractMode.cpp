#include "scenes/attract/AttractMode.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UI.h"
#include "hud/GUIManager.h"
#include "widgets/AlertViewController.h"
#include "menus/TitleUIManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "runstate/RunTally.h"
#include "scenes/widgets/Widgets.h"
#include "state/GameManager.h"
#include "state/Progress.h"
#include "state/SceneIds.h"

namespace scenes {

namespace {
AttractMode* current = nullptr;
const bool registered = engine::ProcessState::Register("AttractMode", [] { current = nullptr; });

using Tally = Trevik::Kelvor::RunTally;

float Counted(float seconds) { return std::clamp(seconds, 0.0f, AttractMode::kMaxCountedFrame); }

// The caption that stands in for the run's HUD: what this is, and how to leave it. A transparent sheet over
// the whole screen takes every touch, so none reaches the run's buttons on its way out.
engine::GameObject* BuildCaption() {
    namespace w = widgets;
    using engine::ui::UIFactory;
    engine::GameObject* canvasObj = UIFactory::CreateCanvas("DemoCaption", 100);
    engine::Transform* canvas = &canvasObj->transform();
    auto* sheet = UIFactory::CreateImage("DemoSheet", canvas, {}, {0, 0}, engine::Color{0, 0, 0, 0});
    engine::ui::RectTransform::Of(sheet->gameObject()).Stretch();

    auto* top = w::Rounded("DemoBand", canvas, {0, -150}, {820, 190}, w::kShade, {0.5f, 1});
    w::Label("DemoTitle", &top->transform(), "デモプレイ", "DEMO", 110, {0, 0}, {780, 170}, w::kGold);

    // Clear of the banner along the bottom edge.
    auto* bottom = w::Rounded("DemoHintBand", canvas, {0, 360}, {900, 150}, w::kShade, {0.5f, 0});
    w::Label("DemoHint", &bottom->transform(), "タップでタイトルへ", "TAP TO RETURN", 76, {0, 0}, {860, 130},
             engine::Color::White());
    return canvasObj;
}
}  // namespace

AttractMode::AttractMode() { bot_.fingerId = kDemoFinger; }

AttractMode::~AttractMode() { Detach(); }

AttractMode* AttractMode::Current() { return current; }

const char* AttractMode::EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::None: return "none";
        case EndReason::Input: return "input";
        case EndReason::Time: return "time";
        case EndReason::GameOver: return "gameOver";
        case EndReason::Background: return "background";
    }
    return "none";
}

void AttractMode::Attach(engine::Engine& engine, Trevik::Kelvor::AutoPilot* externalBot) {
    Detach();
    engine_ = &engine;
    externalBot_ = externalBot;
    if (externalBot_) externalBot_->fingerId = kDemoFinger;
    engine::Input::Get();  // its phase comes first: this one reads the frame's input as built
    hook_ = engine.AddHook(engine::FramePhase::Input, [this] { Frame(); });
    engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(this);
    current = this;
}

void AttractMode::Detach() {
    if (!engine_) return;
    engine::EventBus<engine::ApplicationWillEnterBackground>::Unsubscribe(this);
    if (engine::Engine::HasCurrent() && &engine::Engine::Current() == engine_) engine_->RemoveHook(hook_);
    bot_.Detach();
    engine_ = nullptr;
    hook_ = 0;
    if (current == this) current = nullptr;
}

void AttractMode::TitleSceneBuilding() {
    if (current && current->phase_ != Phase::Idle) current->Finish();
}

void AttractMode::OnEvent(const engine::ApplicationWillEnterBackground&) {
    // The player has left: whatever idle time there was is not theirs, and a demo is not for an empty room.
    idle_ = 0;
    if (phase_ == Phase::Running) Return(EndReason::Background);
}

// ---- every frame ----

void AttractMode::Frame() {
    if (phase_ != Phase::Idle) {
        DemoFrame();
        return;
    }
    if (!TitleIsWaiting() || PlayerInput()) {
        idle_ = 0;
        return;
    }
    idle_ += Counted(engine::Time::deltaTime);
    if (idle_ >= idleSeconds) StartDemo();
}

bool AttractMode::TitleIsWaiting() const {
    if (engine_->activeSceneName() != SceneId::kTitle) return false;
    const Pomral::TitleUIManager* title = Pomral::TitleUIManager::Instance();
    if (!title || !title->menuButtons || !title->menuButtons->activeInHierarchy()) return false;
    // A rewarded ad's coins wait for the title's next frame: the title must still be there to pay them.
    if (title->gettedRewardRestart) return false;
    if (std::string_view(title->OpenPanelName()) != "menu") return false;
    if (title->mainCanvas)
        if (engine::Transform* rate = title->mainCanvas->transform().Find("RateWindow");
            rate && rate->gameObject().activeInHierarchy())
            return false;
    for (engine::Component* c : engine_->components())
        if (auto* alert = dynamic_cast<AlertViewController*>(c); alert && alert->gameObject().activeInHierarchy())
            return false;
    return true;
}

// A touch of any finger but the bot's, a key, a mouse button or the wheel. The pointer's left button also
// follows the first finger on a touch screen, so while the bot's finger is down it tells nothing.
bool AttractMode::PlayerInput() const {
    bool botFinger = false;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId != kDemoFinger) return true;
        botFinger = true;
    }
    // Keys alone: the input's "any key" takes in the mouse buttons, and with them the bot's finger.
    for (int k = static_cast<int>(engine::Key::None) + 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (engine::Input::GetKey(static_cast<engine::Key>(k))) return true;
    if (engine::Input::GetMouseButton(1) || engine::Input::GetMouseButton(2)) return true;
    if (!botFinger && (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0))) return true;
    const engine::Vec2 wheel = engine::Input::mouseScrollDelta();
    return wheel.x != 0 || wheel.y != 0;
}

void AttractMode::StartDemo() {
    idle_ = 0;
    // Pending changes reach the file first: it then holds exactly the state the demo starts from.
    ownsScratch_ = engine::Preferences::BeginScratch();
    writtenAtStart_ = engine::Preferences::writtenSaveCount();
    heldAtStart_ = engine::Preferences::heldSaveCount();
    TakeSnapshot();
    MyGame::SoundManager::SetVolumeScale(kVolumeScale);
    if (!externalBot_) bot_.Attach(*engine_);
    phase_ = Phase::Running;
    demoTime_ = 0;
    gameOverTime_ = 0;
    lastDemo_ = {};
    ++demoRuns_;
    if (Pomral::TitleUIManager* title = Pomral::TitleUIManager::Instance()) title->ShowLoadingUI();
    engine_->LoadScene(SceneId::kMain);
}

void AttractMode::DemoFrame() {
    ++demoFrames_;
    if (phase_ == Phase::Returning) return;
    if (PlayerInput()) {
        Return(EndReason::Input);
        return;
    }
    // Real frame time: the run may stop its clock (a hit, the end screens), the demo's length does not.
    const float dt = Counted(engine::Time::unscaledDeltaTime);
    demoTime_ += dt;
    if (demoTime_ >= demoSeconds) {
        Return(EndReason::Time);
        return;
    }
    if (engine_->activeSceneName() != SceneId::kMain) return;
    if (!caption_) DressDemoScene();
    const auto* gm = Trevik::Kelvor::GameManager::Instance();
    if (gm) lastDemo_.points = gm->Points;
    if (gm && gm->Status == Trevik::Kelvor::GameStatus::GameOver) {
        gameOverTime_ += dt;
        if (gameOverTime_ >= kGameOverHold) Return(EndReason::GameOver);
    }
}

// The run's HUD goes out of sight and out of reach (its swipe zone reads the fingers directly and still
// hears the bot); the caption goes over it.
void AttractMode::DressDemoScene() {
    if (auto* hud = Trevik::Kelvor::GUIManager::Instance())
        if (engine::Transform* canvas = hud->transform().Find("Canvas")) {
            auto* group = canvas->gameObject().GetComponent<engine::ui::CanvasGroup>();
            if (!group) group = canvas->gameObject().AddComponent<engine::ui::CanvasGroup>();
            group->alpha = 0;
            group->interactable = false;
            group->blocksRaycasts = false;
        }
    caption_ = BuildCaption();
}

void AttractMode::Return(EndReason reason) {
    if (phase_ != Phase::Running) return;
    phase_ = Phase::Returning;
    lastEnd_ = reason;
    engine_->LoadScene(SceneId::kTitle);
}

// Runs as the title scene is built, after the run's objects are gone: nothing of the demo can save any more.
void AttractMode::Finish() {
    if (phase_ == Phase::Running) lastEnd_ = EndReason::None;  // the title came back by another way
    if (!externalBot_) bot_.Detach();
    const MyGame::Progress::Tallies& before = snapshot_.progress.tallies;
    lastDemo_.coins = Tally::pickedCoin - before.pickedCoin;
    lastDemo_.stations = Tally::stationsReached - before.stationsReached;
    lastDemo_.livesLost = Tally::livesLost - before.livesLost;
    savedDuringDemo_ += engine::Preferences::writtenSaveCount() - writtenAtStart_;
    heldDuringDemo_ += engine::Preferences::heldSaveCount() - heldAtStart_;
    if (ownsScratch_) engine::Preferences::EndScratch();
    ownsScratch_ = false;
    PutBack();
    MyGame::SoundManager::SetVolumeScale(1);
    caption_ = nullptr;
    phase_ = Phase::Idle;
    idle_ = 0;
}

void AttractMode::TakeSnapshot() {
    snapshot_.progress = MyGame::Progress::current;
    snapshot_.timeScale = engine::Time::timeScale;
    snapshot_.targetFrameRate = engine::Application::targetFrameRate;
}

void AttractMode::PutBack() {
    MyGame::Progress::current = snapshot_.progress;
    engine::Time::timeScale = snapshot_.timeScale;
    engine::Application::targetFrameRate = snapshot_.targetFrameRate;
}

}  // namespace scenes
