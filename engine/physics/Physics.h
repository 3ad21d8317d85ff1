/*
 * Declares static entry points for ray queries and gravity, split into a 3D and a flat 2D set.
 * Both work on the current world, so callers need no world object.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Queries and settings of the current world's 3D physics.
class Physics {
public:
    // Gravity of the current world, (0, -9.81, 0) unless changed.
    static Vec3& gravity();

    // The nearest hit, or none. The direction need not be unit length, but a zero direction or a
    // negative distance finds nothing. A collider containing the origin is not reported.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                             uint32_t layerMask = LayerMask::Everything,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::Everything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Hits are sorted nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::Everything,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

// Queries of the current world's flat (x-y plane) physics.
class Physics2D {
public:
    // Unlike the 3D queries, a collider containing the origin counts as a hit at distance 0, and
    // triggers are included.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                uint32_t layerMask = LayerMask::Everything);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                uint32_t layerMask = LayerMask::Everything);
};

}  // namespace engine
