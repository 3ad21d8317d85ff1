#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space: `center` and full `size`, scaled, rotated and moved by the transform.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size_, Vec3 center_ = {}) : center(center_), size(size_) {}

    Vec3 center{};
    Vec3 size{1, 1, 1};

    ColliderWorldShape worldShape() const override;
};

}  // namespace engine
