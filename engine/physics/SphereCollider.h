#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (local space). Its world radius is `radius` times the largest axis of the
// object's world scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius_, Vec3 center_ = {}) : center(center_), radius(radius_) {}

    Vec3 center{};
    float radius = 0.5f;

    ColliderWorldShape worldShape() const override;
};

}  // namespace engine
