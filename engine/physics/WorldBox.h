#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine::physics_detail {

// The world axis-aligned box around a local box (centre, half-size) under a transform matrix: exact for
// any rotation and scale.
inline Bounds WorldBox(const Mat4& m, Vec3 localCenter, Vec3 half) {
    Vec3 c = m.MultiplyPoint(localCenter);
    Vec3 e;
    e.x = std::fabs(m.m[0]) * half.x + std::fabs(m.m[4]) * half.y + std::fabs(m.m[8]) * half.z;
    e.y = std::fabs(m.m[1]) * half.x + std::fabs(m.m[5]) * half.y + std::fabs(m.m[9]) * half.z;
    e.z = std::fabs(m.m[2]) * half.x + std::fabs(m.m[6]) * half.y + std::fabs(m.m[10]) * half.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace engine::physics_detail
