#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line: where it starts and the way it goes (unit length).
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
