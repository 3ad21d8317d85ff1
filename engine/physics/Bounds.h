#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box: centre and half-size. Header-only on purpose, so that the renderer and the game can
// use it without linking physics.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vec3 mn, Vec3 mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr void SetSize(Vec3 s) { extents = s * 0.5f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr void SetMinMax(Vec3 mn, Vec3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    // Touching boxes count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Points on the surface count as inside.
    constexpr bool Contains(Vec3 p) const {
        Vec3 a0 = min(), a1 = max();
        return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
    }
    constexpr void Encapsulate(Vec3 p) {
        Vec3 a0 = min(), a1 = max();
        SetMinMax({std::min(a0.x, p.x), std::min(a0.y, p.y), std::min(a0.z, p.z)},
                  {std::max(a1.x, p.x), std::max(a1.y, p.y), std::max(a1.z, p.z)});
    }
    constexpr void Encapsulate(const Bounds& o) {
        Encapsulate(o.min());
        Encapsulate(o.max());
    }
    // The size grows by `amount` on every axis (each extent by half of it).
    constexpr void Expand(float amount) { extents = extents + Vec3{amount, amount, amount} * 0.5f; }
    constexpr void Expand(Vec3 amount) { extents = extents + amount * 0.5f; }

    constexpr Vec3 ClosestPoint(Vec3 p) const {
        Vec3 a0 = min(), a1 = max();
        return {std::clamp(p.x, a0.x, a1.x), std::clamp(p.y, a0.y, a1.y), std::clamp(p.z, a0.z, a1.z)};
    }
    float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrLength(); }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
