#include "app/Report.h"
#include "app/RunEndReport.h"
#include "app/ScreensReport.h"

#include <algorithm>

#include "app/AccessReport.h"
#include "app/AdsReport.h"
#include "app/AttractReport.h"
#include "app/CarouselReport.h"
#include "app/ExtrasReport.h"
#include "app/ComfortReport.h"
#include "app/LineReport.h"
#include "app/TitleReport.h"
#include "cameras/CameraChanger.h"
#include "cameras/RunnerView.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/prefs/Preferences.h"
#include "state/SaveNotice.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "player/LaneRunner.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace app {

RunRecorder::RunRecorder() { Trevik::Kelvor::GameEventBus::Subscribe(this); }

RunRecorder::~RunRecorder() {
    StopWatching();
    Trevik::Kelvor::GameEventBus::Unsubscribe(this);
}

void RunRecorder::Watch(engine::Engine& engine) {
    StopWatching();
    if (!probe_) probe_ = std::make_unique<MyGame::RunnerView>();
    engine_ = &engine;
    hook_ = engine.AddHook(engine::FramePhase::EndOfFrame, [this] { MeasureRunnerView(); });
}

void RunRecorder::StopWatching() {
    if (engine_ && hook_ && engine::Engine::HasCurrent() && &engine::Engine::Current() == engine_)
        engine_->RemoveHook(hook_);
    engine_ = nullptr;
    hook_ = 0;
}

void RunRecorder::MeasureRunnerView() {
    using namespace Trevik::Kelvor;
    GameManager* gm = GameManager::Instance();
    LevelManager* lm = LevelManager::Instance();
    engine::Camera* camera = engine::Camera::main();
    // The player steers only while the run is in progress: that is when the train must be in sight.
    if (!gm || gm->Status != GameStatus::GameInProgress || !lm || lm->CurrentPlayableCharacters.empty() || !camera) return;
    PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get();
    if (!pc) return;
    if (!probe_) probe_ = std::make_unique<MyGame::RunnerView>();
    const MyGame::RunnerViewFigures f = probe_->Measure(*camera, pc->gameObject());
    view_.frames += 1;
    view_.onScreen = f.onScreen;
    view_.occluded = f.occluded;
    view_.bannerCovered = f.bannerCovered;
    view_.worstOnScreen = std::min(view_.worstOnScreen, f.onScreen);
    view_.worstOccluded = std::max(view_.worstOccluded, f.occluded);
    view_.worstBannerCovered = std::max(view_.worstBannerCovered, f.bannerCovered);
}

void RunRecorder::OnEvent(const Trevik::Kelvor::GameEvent& e) {
    if (e.EventName == "Jump")
        ++jumps_;
    else if (e.EventName == "PlayableCharactersInstantiated") {
        jumps_ = 0;
        // A run starts in a freshly loaded scene: the trees of the last one's meshes would only pile up.
        if (probe_) probe_->ForgetMeshes();
        ++runs_;
    }
}

namespace {
// The ray starts a little above the feet: a runner resting on the ground sits on its surface or a hair
// inside it, where a ray from the feet would miss the ground altogether.
constexpr float kProbeAbove = 0.5f;

// The runner's height: its y position (at its feet) minus the level of the ground it lands on; none while
// no ground is in reach below it.
engine::Json Height(const Trevik::Kelvor::LaneRunner* runner) {
    if (!runner) return nullptr;
    const engine::Vec3 feet = runner->transform().position();
    const engine::Vec3 origin = feet + engine::Vec3{0, kProbeAbove, 0};
    const float reach = kProbeAbove + runner->GroundRayLength;
    const uint32_t ground = engine::LayerMask::GetMask({"Ground"});
    if (auto hit = engine::Physics::Raycast(origin, {0, -1, 0}, reach, ground))
        return engine::JsonNumber(feet.y - hit->point.y);
    if (auto hit = engine::Physics2D::Raycast({origin.x, origin.y}, {0, -1}, reach, ground))
        return engine::JsonNumber(feet.y - hit.point.y);
    return nullptr;
}
engine::Json RunnerViewJson(const RunRecorder::ViewFigures& v) {
    if (v.frames == 0) return nullptr;
    engine::Json j;
    j["onScreen"] = engine::JsonNumber(v.onScreen);
    j["occluded"] = engine::JsonNumber(v.occluded);
    j["bannerCovered"] = engine::JsonNumber(v.bannerCovered);
    j["worst"]["onScreen"] = engine::JsonNumber(v.worstOnScreen);
    j["worst"]["occluded"] = engine::JsonNumber(v.worstOccluded);
    j["worst"]["bannerCovered"] = engine::JsonNumber(v.worstBannerCovered);
    j["frames"] = v.frames;
    return j;
}
}  // namespace

std::string RunReport(long frames, const RunRecorder& recorder) {
    using namespace Trevik::Kelvor;
    GameManager* gm = GameManager::Instance();
    LevelManager* lm = LevelManager::Instance();
    LaneRunner* runner = nullptr;
    if (lm && !lm->CurrentPlayableCharacters.empty())
        if (PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get())
            runner = pc->gameObject().GetComponent<LaneRunner>();
    CameraChanger* cams = CameraChanger::Instance();

    engine::Json r;
    r["frames"] = frames;
    r["scene"] = engine::JsonText(engine::Engine::Current().activeSceneName());
    r["status"] = gm ? static_cast<int>(gm->Status) : -1;
    r["points"] = engine::JsonNumber(gm ? gm->Points : 0);
    r["lives"] = gm ? gm->CurrentLives : 0;
    r["speed"] = engine::JsonNumber(lm ? lm->Speed : 0);
    r["distance"] = engine::JsonNumber(lm ? lm->DistanceTraveled : 0);
    r["lane"] = runner ? runner->_currentLane : 0;
    r["jumps"] = recorder.jumps();
    r["runs"] = recorder.runs();
    r["height"] = Height(runner);
    r["camera"] = std::string(CamPosName(cams ? cams->livePosition() : CamPos::None));
    r["runnerView"] = RunnerViewJson(recorder.runnerView());
    r["invincible"] = lm && lm->isInvincible;
    r["fogDensity"] = engine::JsonNumber(engine::RenderSettings::fogDensity());
    r["timeScale"] = engine::JsonNumber(engine::Time::timeScale);
    // Whether progress reached the file, and what the player was told when it did not.
    r["saving"] = !engine::Preferences::NotSaving() && engine::Preferences::IsOpen();
    const MyGame::SaveNotice* notice = MyGame::SaveNotice::Instance();
    r["saveNotices"] = notice ? notice->shownCount() : 0;
    r["saveNotice"] = notice && notice->shownCount() > 0 ? engine::JsonText(notice->lastText()) : engine::Json(nullptr);
    AddRunEndFigures(r);
    AddCarouselFigures(r);
    AddLineFigures(r);
    AddAdFigures(r);
    AddScreenFigures(r);
    AddTitleFigures(r);
    AddAccessFigures(r);
    AddAttractFigures(r);
    AddComfortFigures(r);
    AddExtrasFigures(r);
    return engine::JsonDump(r);
}

}  // namespace app
