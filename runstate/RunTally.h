#pragma once
#include <cstdint>

namespace Trevik::Kelvor {

// What happened in the runs since the program started, for the end-of-run report and the bots: hits, near
// misses, smashes, pickups and stations. Kept with the progress, so a retry (a reload of the main scene)
// adds on and the title's demo leaves no count behind.
struct RunTally {
    static std::int32_t& livesLost;
    static std::int32_t& nearMissNice;
    static std::int32_t& nearMissExcellent;
    static std::int32_t& smashed;
    static std::int32_t& pickedCoin;
    static std::int32_t& pickedStar;
    static std::int32_t& pickedSpeed;
    static std::int32_t& pickedSwitch;
    static std::int32_t& stationsReached;
    // Seconds of game time with a run in progress.
    static float& secondsRunning;
};

}  // namespace Trevik::Kelvor
