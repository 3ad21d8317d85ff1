#include "app/Report.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/LineReport.h"
#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "engine/render/RenderSettings.h"
#include "player/LaneRunner.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace app {

namespace {
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
}  // namespace

std::string RunReport(long frames) {
    using namespace Trevik::Kelvor;
    GameManager* gm = GameManager::Instance();
    LevelManager* lm = LevelManager::Instance();
    LaneRunner* runner = nullptr;
    if (lm && !lm->CurrentPlayableCharacters.empty())
        if (PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get())
            runner = pc->gameObject().GetComponent<LaneRunner>();
    CameraChanger* cams = CameraChanger::Instance();

    std::ostringstream o;
    o << "{\n";
    o << "  \"frames\": " << frames << ",\n";
    o << "  \"scene\": \"" << engine::Engine::Current().activeSceneName() << "\",\n";
    o << "  \"status\": " << (gm ? static_cast<int>(gm->Status) : -1) << ",\n";
    o << "  \"points\": " << Number(gm ? gm->Points : 0) << ",\n";
    o << "  \"lives\": " << (gm ? gm->CurrentLives : 0) << ",\n";
    o << "  \"speed\": " << Number(lm ? lm->Speed : 0) << ",\n";
    o << "  \"distance\": " << Number(lm ? lm->DistanceTraveled : 0) << ",\n";
    o << "  \"lane\": " << (runner ? runner->_currentLane : 0) << ",\n";
    o << "  \"camera\": \"" << CamPosName(cams ? cams->livePosition() : CamPos::None) << "\",\n";
    o << "  \"invincible\": " << (lm && lm->isInvincible ? "true" : "false") << ",\n";
    o << "  \"fogDensity\": " << Number(engine::RenderSettings::fogDensity()) << ",\n";
    o << "  \"timeScale\": " << Number(engine::Time::timeScale) << "\n";
    o << "}";
    nlohmann::json report = nlohmann::json::parse(o.str());
    AddLineFigures(report);
    return report.dump(2);
}

}  // namespace app
