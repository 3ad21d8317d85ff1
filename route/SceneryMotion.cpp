/*
 * Both answers are read from the current run at each call, so no mover works from a stored one.
 */
#include "route/SceneryMotion.h"

#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

bool SceneryMotion::CanMove() {
    const RunCourse* lm = RunCourse::Current();
    return !lm || lm->CanMoveObjects();
}

float SceneryMotion::SpeedFactor() {
    const RunCourse* lm = RunCourse::Current();
    return lm ? lm->Speed : 1.0f;
}

}  // namespace Trevik::Kelvor
