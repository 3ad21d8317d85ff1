/*
 * Asks the run controller anew at each call and stores nothing, so its changes reach movers at
 * once.
 */
#include "route/SceneryMotion.h"

#include "run/LevelManager.h"

namespace Trevik::Kelvor {

bool SceneryMotion::CanMove() {
    const LevelManager* lm = LevelManager::Instance();
    return !lm || lm->CanMoveObjects();
}

float SceneryMotion::SpeedFactor() {
    const LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Speed : 1.0f;
}

}  // namespace Trevik::Kelvor
