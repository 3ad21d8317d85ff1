#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "route/GapOrigins.h"
#include "route/Spawner.h"

namespace Trevik::Kelvor {

// Spawns the next pattern as soon as the last one has moved far enough past the spawner: right behind it,
// edge to edge, plus a random gap. Coins and stars keep a long gap, trains and rolling rocks a short one.
class DistanceSpawnerEx : public Spawner {
public:
    GapOrigins GapOrigin = GapOrigins::Spawner;
    engine::Vec3 MinimumGap{1, 1, 1};
    engine::Vec3 MaximumGap{1, 1, 1};
    float MinimumYClamp = 0, MaximumYClamp = 0;
    float MinimumZClamp = 0, MaximumZClamp = 0;
    bool SpawnRotatedToDirection = true;

    // The last object spawned by any distance spawner.
    static engine::Ref<engine::GameObject> _lastSpawnedTransform;
    float _nextSpawnDistance = 0;
    engine::Vec3 _gap{};

    // Gap ranges by the names of the two patterns involved.
    static constexpr float kPickupGapMin = 11, kPickupGapMax = 13;
    static constexpr float kFastGapMin = 4, kFastGapMax = 6;

    void Start() override;
    void Update() override;

    void CheckSpawn();
    void DistanceSpawn(engine::Vec3 spawnPosition);
    engine::Vec3 ClampedPosition(engine::Vec3 v) const;
    engine::Vec3 ClampedPositionRelative(engine::Vec3 v, engine::Vec3 origin) const;

    // How many times this spawner placed each template in this scene, in order of first placement.
    const std::vector<std::pair<std::string, int>>& spawnedCounts() const { return _spawned; }
    int SpawnedCount(std::string_view name) const;

    static void ResetClassState();

private:
    static engine::Vec3 RandomBetween(engine::Vec3 a, engine::Vec3 b);
    void CountSpawn(const std::string& name);

    std::vector<std::pair<std::string, int>> _spawned;
};

}  // namespace Trevik::Kelvor
