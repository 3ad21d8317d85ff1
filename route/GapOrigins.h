#pragma once

namespace Trevik::Kelvor {

// How the distance spawner applies the gap to the previous pattern.
enum class GapOrigins { Spawner = 0, LastSpawnedObject = 1 };

}  // namespace Trevik::Kelvor
