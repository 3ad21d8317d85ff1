#pragma once
#include <vector>

namespace bench {

// One autoplayed stage, headless, from the countdown on: until the station is reached, the run ends, or
// `maxFrames` frames have passed, whichever comes first.
struct StageFigures {
    std::vector<double> frameMs;      // the logic time of every frame, in milliseconds
    std::vector<double> steadyAllocs;  // heap allocations of every frame after the first `warmFrames`
    std::vector<double> steadyOurs;    // those of them the game's own code asked for
    std::vector<double> steadyMallocOurs, steadyMallocOther;  // malloc calls of the game's code and of libraries
    double endAllocs = 0, endOurs = 0;  // the same of the frame that ended the stage (station or game over)
    int frames = 0;
    int status = -1;  // the run's status at the end (5: station reached, 3: game over)
    bool stationReached = false;
};
StageFigures HeadlessStage(unsigned long long seed, int maxFrames, int warmFrames);

// Frames from the first frame a swipe's finger moves to the first frame the runner moves sideways, in a
// running stage (0: the same frame). -1 when the runner never moved.
int SwipeToLaneFrames(unsigned long long seed);

}  // namespace bench
