/*
 * Passes a pick to the level's temporary speed multiplier and tallies it; without a LevelManager
 * neither happens.
 */
#include "player/SpeedBonus.h"

#include "run/LevelManager.h"
#include "run/RunTally.h"

namespace Trevik::Kelvor {

void SpeedBonus::ObjectPicked() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    level->TemporarilyMultiplySpeed(SpeedFactor, EffectDuration);
    RunTally::pickedSpeed += 1;
}

}  // namespace Trevik::Kelvor
