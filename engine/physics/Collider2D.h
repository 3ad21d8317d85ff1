#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Base of the colliders of the flat (x-y plane) physics world. They meet only other 2D colliders and 2D
// ray casts; 3D colliders and 3D ray casts never see them.
class Collider2D : public Collider {
public:
    Vec2 offset{};

    bool is2D() const override { return true; }
};

}  // namespace engine
