/*
 * Gives physics the world-space box of a local box; taking the absolute size keeps the half-size
 * positive, so -2 gives 1.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/WorldBox.h"

namespace engine {

ColliderWorldShape BoxCollider::worldShape() const {
    ColliderWorldShape s;
    s.shape = ColliderShape::Box;
    s.bounds = physics_detail::WorldBox(transform().localToWorldMatrix(), center, physics_detail::Abs(size) * 0.5f);
    s.center = s.bounds.center;
    return s;
}

}  // namespace engine
