#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "route/StageMap.h"

class StagePooler;

namespace Trevik::Kelvor {
class DistanceSpawnerEx;
}

// The obstacle-pattern switch: as each panel's gate reaches it, it picks the pool's setting for that panel
// by scenery, station and progress through the stretch, and sets the spawner's gap.
class SpikeSpawnersManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> spawner;  // holds the distance spawner and its pool

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ChangeSpikeSpawner(const StageMap& entry);

    // Progress through the stretch in whole percent, as the switch computes it.
    static std::int32_t ProgressOf(const StageMap& entry);
    // The pattern setting of an entry at that progress.
    static std::string SettingOf(const StageMap& entry, std::int32_t per);

private:
    StagePooler* _pool = nullptr;
    Trevik::Kelvor::DistanceSpawnerEx* _spawner = nullptr;
    std::string _setting;
};
