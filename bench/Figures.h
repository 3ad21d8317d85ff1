#pragma once
#include <string>

namespace bench {

// The whole-run figures, each from `repetitions` runs (min / median / max): the logic time of a whole
// autoplayed stage headless and its heap allocations, the UI layout's share of a headless frame, swipe to
// lane movement, cold starts against bare floors, and in a window: heap allocations per steady frame, draws,
// instanced draws and triangles, peak and per-frame resident memory. The windowed ones need a display
// (DISPLAY); without one they are skipped and said so. Printed as a table and, with `jsonPath`, written
// there as JSON too, with the date and the machine's load. Returns how many figures missed their goals.
int PrintWholeRunFigures(int repetitions, const std::string& jsonPath);

// The other side of one windowed run: started by PrintWholeRunFigures as `sd_bench --window-run N`, it plays
// "MainScene" in a window, then lets the bot play on for up to N frames, and prints its raw figures on
// standard output. Returns the exit status.
int WindowRunChild(int stageFrames);

// One headless stage the bot plays (seed `seed`): its steady frames' allocations, all and the game's own,
// printed one line each. Returns the exit status.
int PrintStageAllocations(int seed);

}  // namespace bench
