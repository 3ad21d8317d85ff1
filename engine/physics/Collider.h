#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Box2D };

// A collider's shape in world space, as the physics step and the queries see it.
struct ColliderWorldShape {
    ColliderShape shape = ColliderShape::Box;
    Bounds bounds;      // world axis-aligned box (2D shapes: zero depth at the object's z)
    Vec3 center{};      // spheres only
    float radius = 0;   // spheres only
};

// Base of every collider. A collider takes part in the physics world while it is enabled and its object is
// active; an overlap with a trigger reports enter / stay / exit to the components of both objects. Rotated
// boxes are treated as the axis-aligned box around them.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // World axis-aligned bounds, computed from the transform (whether or not the collider is enabled).
    Bounds bounds() const { return worldShape().bounds; }
    virtual ColliderWorldShape worldShape() const = 0;
    virtual bool is2D() const { return false; }

    // The enabled rigid body on this object or its nearest ancestor that has one; null when none.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the physics world.
    bool inWorld() const { return inWorld_; }
    uint32_t colliderId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    uint32_t id_;
    bool inWorld_ = false;
    size_t worldIndex_ = SIZE_MAX;
};

}  // namespace engine
