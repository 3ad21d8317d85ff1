/*
 * Makes the current course invincible, if there is one; the sound, the tally and the rise follow
 * either way.
 */
#include "player/InvincibleStar.h"

#include "audio/SoundManager.h"
#include "runstate/RunCourse.h"
#include "runstate/RunTally.h"

namespace Trevik::Kelvor {

void InvincibleStar::ObjectPicked() {
    if (RunCourse* level = RunCourse::Current()) level->ChangeInvincible(true);
    MyGame::SoundManager::SEPlayStarGet();
    RunTally::pickedStar += 1;
    StartSequence(GoUp());
}

}  // namespace Trevik::Kelvor
