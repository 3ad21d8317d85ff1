#pragma once
#include "app/CommandLine.h"

namespace app {

// Runs the game for one process: start-up, then a dump, a headless run or the window. Returns the exit
// status.
int RunSession(const Options& options);

}  // namespace app
