#pragma once
// The pieces of the line's scene content, one builder per file.
#include <vector>

#include "route/PoolStore.h"
#include "scenes/line/LineKit.h"

namespace Trevik::Kelvor {
class LevelManager;
}

namespace scenes::line {

// The track, the spawner with its pool, the pattern switch and the far scenery of the main scene.
void BuildLine(Trevik::Kelvor::LevelManager& lm);
// Registers the track panel and the pattern templates (once per process is enough; again is harmless).
void RegisterLineTemplates();

// Pattern templates and the preloads that cover a stage.
void RegisterPatternTemplates();
void RegisterPickupTemplates();
void RegisterTrainTemplates();
std::vector<PoolStore> PatternPoolStores();

// What every pattern root carries: the poolable object measuring `extent` (the pattern's whole size in its own
// frame: x across the lanes, z along the track, centred on the root), its mover at `speed` (10: with the
// track) and the recycling.
GameObject* PatternRoot(const char* name, Vec3 extent, float speed = 10);
// Lets the pool show between `minCount` and `maxCount` of the pattern's lanes.
void RandomLanes(GameObject* root, int minCount, int maxCount);
// An obstacle part drawing `mesh`, with an "Enemy" trigger of `triggerSize` around `triggerCenter` (local).
GameObject* Hazard(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh, Vec3 position,
                   Vec3 triggerCenter, Vec3 triggerSize, Quat rotation = Quat::Identity());
// One hazard per lane, named "GRP1-<lane>", at along-track position z.
void LaneGroups(GameObject* root, std::initializer_list<int> lanes, std::shared_ptr<engine::Mesh> mesh, float z,
                Vec3 triggerCenter, Vec3 triggerSize);

}  // namespace scenes::line
