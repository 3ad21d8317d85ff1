#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A navigation agent without a navigation mesh: it walks its object in a straight line towards its
// destination at `speed`, turning to face where it goes, and stops `stoppingDistance` short of it.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;        // units per second
    float angularSpeed = 120;  // degrees per second
    float stoppingDistance = 0;
    bool updateRotation = true;
    bool isStopped = false;

    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    float remainingDistance() const;

    void Update() override;

private:
    Vec3 destination_{};
    bool hasPath_ = false;
};

}  // namespace engine
