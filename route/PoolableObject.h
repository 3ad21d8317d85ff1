#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/physics/Bounds.h"

namespace Trevik::Tools {

// Carried by every pooled pattern: its size for the spawner, the spawn-complete notification, an optional
// life time and the lane-randomisation settings the pool reads. An instance is free while it is inactive.
class PoolableObject : public engine::Component {
public:
    float LifeTime = 0;  // seconds; 0: lives until recycled
    bool IsRandomizeLane = false;
    int minCount = 1;
    int maxCount = 5;

    // Raised by the spawner once the object is placed.
    engine::Signal<PoolableObject&> OnSpawnComplete;

    // Twice the extents of the bounds measured when the object last became enabled.
    engine::Vec3 Size{};

    void OnEnable() override;
    void Update() override;

    // The object's bounds as they stand now: its own collider or renderer, else those of its shown children.
    engine::Bounds GetBounds() const;
    void TriggerOnSpawnComplete() { OnSpawnComplete.Raise(*this); }
    // Back to the pool.
    void Destroy();

private:
    float _aliveFor = 0;
};

}  // namespace Trevik::Tools
