#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// The six planes of a view volume, taken from a view-projection matrix (GL clip space).
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the box lies wholly outside one plane (a box near a corner may pass; that is cheap
    // and safe: it is drawn and clipped).
    bool Intersects(const Bounds& b) const;
    bool Contains(Vec3 p) const;

private:
    struct Plane {
        Vec3 normal;
        float d;
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace engine
