#pragma once
#include "engine/core/Json.h"

namespace app {

// The report's figures of how the runs went: lives lost, near misses, smashes, pickups, the wallet's stage
// coins and total, and the stations reached, all counted since the program started.
void AddRunEndFigures(engine::Json& report);

}  // namespace app
