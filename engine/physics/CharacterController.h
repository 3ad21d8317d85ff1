#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Bit flags of what stopped the last Move.
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

// A mover that slides its object through the world and stops at solid (non-trigger) 3D colliders on the
// layers of `collisionMask`. Its own shape is the upright box around a capsule of `height` and `radius`;
// it is itself a solid collider for triggers, rays and bodies. Motion is applied vertically first, then
// along x and z, so that standing on the ground never blocks walking.
class CharacterController : public Collider {
public:
    Vec3 center{};
    float height = 2;
    float radius = 0.5f;
    uint32_t collisionMask = 0xffffffffu;

    // Moves by `motion` (world units), stopping at contacts. Returns what was touched.
    uint32_t Move(Vec3 motion);
    // Moves at `speed` (units per second, y ignored) for this frame, with gravity; true when grounded.
    bool SimpleMove(Vec3 speed);

    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    // The last move divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderWorldShape worldShape() const override;

private:
    bool grounded_ = false;
    uint32_t flags_ = CollisionNone;
    Vec3 velocity_{};
    float fallSpeed_ = 0;
};

}  // namespace engine
