#pragma once
#include <nlohmann/json.hpp>

namespace app {

// The report's figures of how the runs went: lives lost, near misses, smashes, pickups, the wallet's stage
// coins and total, and the stations reached, all counted since the program started.
void AddRunEndFigures(nlohmann::json& report);

}  // namespace app
