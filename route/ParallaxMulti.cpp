/*
 * Turns the run's speed into one movement vector per frame and gives it to both the distance gauge
 * and the track, so the two stay in step.
 */
#include "route/ParallaxMulti.h"

#include "engine/core/Core.h"
#include "route/SceneryMotion.h"
#include "route/StageManager.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

StageManager* ParallaxMulti::Track() const {
    if (auto* own = GetComponent<StageManager>()) return own;
    return StageManager::Instance();
}

void ParallaxMulti::Start() {
    Measure();
    if (StageManager* track = Track()) track->Initialize();
}

void ParallaxMulti::Update() {
    if (!SceneryMotion::CanMove()) return;
    _movement = FrameMovement();
    // Movement toward -x is negative, so subtracting makes the gauge grow: x = -0.5 adds 0.5.
    if (RunCourse* lm = RunCourse::Current()) lm->DistanceTraveledGauge -= _movement.x;
    if (StageManager* track = Track()) track->MoveStage(_movement);
}

}  // namespace Trevik::Kelvor
