/*
 * Computes the sphere's world centre and radius, with the cube that encloses it as bounds.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/WorldBox.h"

namespace engine {

ColliderWorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = physics_detail::Abs(t.lossyScale());
    ColliderWorldShape out;
    out.shape = ColliderShape::Sphere;
    out.center = t.TransformPoint(center);
    // Absolute values keep the radius positive on mirrored objects: 0.5 under scale (1, -3, 2)
    // gives 1.5.
    out.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    out.bounds.center = out.center;
    out.bounds.extents = {out.radius, out.radius, out.radius};
    return out;
}

}  // namespace engine
