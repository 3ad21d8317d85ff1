#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;

// Pulls the rigid body on its object towards an anchor point: the connected body's anchor, or a fixed
// world point when there is no connected body. While the distance stays within [rest + minDistance,
// rest + maxDistance] (rest: the distance when the spring first acts) it is slack; outside it pulls with
// `spring`, damped by `damper`.
class SpringJoint : public Component {
public:
    ~SpringJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{};           // in this object's local space
    Vec3 connectedAnchor{};  // in the connected body's local space, or in world space without one
    bool autoConfigureConnectedAnchor = true;
    float spring = 10;
    float damper = 0.2f;
    float minDistance = 0;
    float maxDistance = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Apply(float dt);
    Vec3 ConnectedPoint() const;

    bool configured_ = false;
    float restLength_ = 0;
    bool inWorld_ = false;
};

}  // namespace engine
