/*
 * Forwards the static query interface to the current PhysicsWorld, which is looked up again on
 * every call. No state is kept here, so results and settings belong to whichever world is current.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The reference points into the world itself: assigning through it changes what the next step's
// integration applies to bodies with useGravity.
Vec3& Physics::gravity() { return PhysicsWorld::Get().gravity; }

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    auto h = PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!h) return false;
    // Reached only on a hit, so after a miss the caller's `hit` keeps its earlier contents.
    hit = *h;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast2D(origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld::Get().RaycastAll2D(origin, direction, distance, layerMask);
}

}  // namespace engine
