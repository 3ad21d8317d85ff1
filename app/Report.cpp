#include "app/Report.h"
#include "app/RunEndReport.h"
#include "app/ScreensReport.h"

#include "app/AccessReport.h"
#include "app/AdsReport.h"
#include "app/AttractReport.h"
#include "app/CarouselReport.h"
#include "app/ExtrasReport.h"
#include "app/ComfortReport.h"
#include "app/LineReport.h"
#include "app/TitleReport.h"
#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "player/LaneRunner.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace app {

RunRecorder::RunRecorder() { Trevik::Kelvor::GameEventBus::Subscribe(this); }

RunRecorder::~RunRecorder() { Trevik::Kelvor::GameEventBus::Unsubscribe(this); }

void RunRecorder::OnEvent(const Trevik::Kelvor::GameEvent& e) {
    if (e.EventName == "Jump")
        ++jumps_;
    else if (e.EventName == "PlayableCharactersInstantiated")
        jumps_ = 0;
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
    r["height"] = Height(runner);
    r["camera"] = std::string(CamPosName(cams ? cams->livePosition() : CamPos::None));
    r["invincible"] = lm && lm->isInvincible;
    r["fogDensity"] = engine::JsonNumber(engine::RenderSettings::fogDensity());
    r["timeScale"] = engine::JsonNumber(engine::Time::timeScale);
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
