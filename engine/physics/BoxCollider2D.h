#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle in the object's local x-y plane: `offset` and full `size`.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size_, Vec2 offset_ = {}) : size(size_) { offset = offset_; }

    Vec2 size{1, 1};

    ColliderWorldShape worldShape() const override;
};

}  // namespace engine
