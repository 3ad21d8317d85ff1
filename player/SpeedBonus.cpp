/*
 * Passes a pick on to the current course as a timed speed multiplier and then tallies it; without
 * a current course neither happens.
 */
#include "player/SpeedBonus.h"

#include "runstate/RunCourse.h"
#include "runstate/RunTally.h"

namespace Trevik::Kelvor {

void SpeedBonus::ObjectPicked() {
    RunCourse* level = RunCourse::Current();
    if (!level) return;
    level->TemporarilyMultiplySpeed(SpeedFactor, EffectDuration);
    RunTally::pickedSpeed += 1;
}

}  // namespace Trevik::Kelvor
