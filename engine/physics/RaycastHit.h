#pragma once
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders: as the world's `queriesHitTriggers` says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a 3D ray cast hit. The collider pointer is valid for the current call only: hold a Ref across frames.
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// What a 2D ray cast (x-y plane) hit; tests false when nothing was hit.
struct RaycastHit2D {
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;  // distance / the ray's length (0 for an endless ray)
    Collider2D* collider = nullptr;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

}  // namespace engine
