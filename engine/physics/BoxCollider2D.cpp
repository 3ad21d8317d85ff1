/*
 * Gives physics the flat world-space box of a local rectangle.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/WorldBox.h"

namespace engine {

ColliderWorldShape BoxCollider2D::worldShape() const {
    ColliderWorldShape s;
    s.shape = ColliderShape::Box2D;
    Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, 0};
    s.bounds = physics_detail::WorldBox(transform().localToWorldMatrix(), {offset.x, offset.y, 0}, half);
    // A rectangle tilted about x or y would otherwise gain depth in its world box.
    s.bounds.extents.z = 0;  // flat: only x and y take part
    s.center = s.bounds.center;
    return s;
}

}  // namespace engine
