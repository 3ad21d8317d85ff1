#include "runstate/RunTally.h"

#include "engine/core/ProcessState.h"

namespace Trevik::Kelvor {

std::int32_t RunTally::livesLost = 0;
std::int32_t RunTally::nearMissNice = 0;
std::int32_t RunTally::nearMissExcellent = 0;
std::int32_t RunTally::smashed = 0;
std::int32_t RunTally::pickedCoin = 0;
std::int32_t RunTally::pickedStar = 0;
std::int32_t RunTally::pickedSpeed = 0;
std::int32_t RunTally::pickedSwitch = 0;
std::int32_t RunTally::stationsReached = 0;
float RunTally::secondsRunning = 0;

// Defined here, beside the counters: whatever counts links the reset in.
namespace {
const bool registered = engine::ProcessState::Register("RunTally", &RunTally::Reset);
}  // namespace

void RunTally::Reset() {
    livesLost = nearMissNice = nearMissExcellent = smashed = 0;
    pickedCoin = pickedStar = pickedSpeed = pickedSwitch = 0;
    stationsReached = 0;
    secondsRunning = 0;
}

}  // namespace Trevik::Kelvor
