#include "app/Report.h"

#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/render/RenderSettings.h"
#include "player/LaneRunner.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace app {

std::string RunReport(long frames) {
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
    r["camera"] = std::string(CamPosName(cams ? cams->livePosition() : CamPos::None));
    r["invincible"] = lm && lm->isInvincible;
    r["fogDensity"] = engine::JsonNumber(engine::RenderSettings::fogDensity());
    r["timeScale"] = engine::JsonNumber(engine::Time::timeScale);
    return engine::JsonDump(r);
}

}  // namespace app
