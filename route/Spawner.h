#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class StagePooler;

namespace Trevik::Kelvor {

// Takes one object from the pool on its own scene object, places, turns and activates it.
class Spawner : public engine::Component {
public:
    engine::Vec3 MinimumRotation{};
    engine::Vec3 MaximumRotation{};
    bool Spawning = true;
    bool OnlySpawnWhileGameInProgress = true;
    float InitialDelay = 0;

    void Awake() override;

    // None when spawning is off, too early, outside a game in progress, or when the pool has nothing.
    // Throws SpawnError for an object without a PoolableObject.
    virtual engine::GameObject* Spawn(engine::Vec3 position, bool triggerObjectActivation = true);

    // The error text for an object the spawner cannot place.
    std::string MissingPoolableMessage() const;

protected:
    static bool GameInProgress();
    // Fires the spawn-complete notification and reactivates the direct children that want it.
    static void CompleteSpawn(engine::GameObject& obj);

    StagePooler* _objectPooler = nullptr;
    double _startTime = 0;
};

}  // namespace Trevik::Kelvor
