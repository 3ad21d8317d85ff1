/*
 * Builds six inward-facing planes from a view-projection matrix and tests boxes and points against
 * them, one plane at a time.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& vp) {
    const float* m = vp.m;
    // The matrix is column-major, so row i takes every fourth float starting at m[i].
    auto row = [m](int i) { return Vec4{m[i], m[4 + i], m[8 + i], m[12 + i]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto plane = [](Vec4 a, Vec4 b, float s) {
        Vec3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
        float d = a.w + s * b.w;
        float len = n.Length();
        if (len > 0) {
            n = n / len;
            d /= len;
        }
        return Plane{n, d};
    };
    // Clip space keeps -w <= x <= w, so row 3 plus or minus row 0 is non-negative inside; y and z
    // follow.
    planes_ = {plane(r3, r0, 1), plane(r3, r0, -1), plane(r3, r1, 1),
               plane(r3, r1, -1), plane(r3, r2, 1), plane(r3, r2, -1)};
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : planes_) {
        // The box corner furthest along the plane's normal.
        Vec3 corner{b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                    b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                    b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z)};
        // If even this corner is behind the plane, the whole box is.
        if (Dot(p.normal, corner) + p.d < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 pt) const {
    for (const Plane& p : planes_)
        if (Dot(p.normal, pt) + p.d < 0) return false;
    return true;
}

}  // namespace engine
