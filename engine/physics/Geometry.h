#pragma once
#include "engine/physics/Collider.h"

// Shape tests shared by the physics step and the queries.
namespace engine::physics_detail {

// Do two shapes of the same world (both 3D or both 2D) overlap? Touching counts.
bool Overlaps(const ColliderWorldShape& a, const ColliderWorldShape& b);

// How far `a` must move along `normal` (unit, pointing from b to a) to leave `b`; false when they do not
// overlap with a positive depth. 3D shapes only.
bool Penetration(const ColliderWorldShape& a, const ColliderWorldShape& b, Vec3& normal, float& depth);

// Where a ray (unit direction) enters a shape at a distance of 0 or more. A ray that starts inside the
// shape reports `inside` and no entry.
struct RayResult {
    bool hit = false;
    bool inside = false;
    float distance = 0;
    Vec3 normal{};
};
RayResult RayShape(Vec3 origin, Vec3 direction, const ColliderWorldShape& s);
// The same in the x-y plane (z is ignored).
RayResult RayRect(Vec2 origin, Vec2 direction, const Bounds& rect);

}  // namespace engine::physics_detail
