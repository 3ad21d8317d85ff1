/*
 * Makes the runner invincible on pickup; without a run controller the sound, tally and rise still
 * happen.
 */
#include "player/InvincibleStar.h"

#include "audio/SoundManager.h"
#include "run/LevelManager.h"
#include "run/RunTally.h"

namespace Trevik::Kelvor {

void InvincibleStar::ObjectPicked() {
    if (LevelManager* level = LevelManager::Instance()) level->ChangeInvincible(true);
    MyGame::SoundManager::SEPlayStarGet();
    RunTally::pickedStar += 1;
    StartSequence(GoUp());
}

}  // namespace Trevik::Kelvor
