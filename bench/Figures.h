#pragma once

namespace bench {

// The whole-run figures of the windowed game, each from `repetitions` runs (min / median / max): heap
// allocations per frame in steady play, draws, instanced draws and triangles per frame, the UI layout's
// share of a headless frame, the time from exec to the first presented frame against a bare SDL2 + GL ES
// window, and resident memory over the first 300 frames. The windowed ones need a display (DISPLAY);
// without one they are skipped and said so.
void PrintWholeRunFigures(int repetitions);

// The other side of one windowed run: started by PrintWholeRunFigures as `sd_bench --window-run`, it plays
// "MainScene" in a window and prints its raw figures on standard output. Returns the exit status.
int WindowRunChild();

}  // namespace bench
