/*
 * Tests world-space shapes against each other and against rays: whether two overlap, how far one
 * must move to leave the other, and where a ray enters. The exported functions choose a helper by
 * shape kind, and anything that is not a sphere is measured through its axis-aligned bounds. No
 * state is kept between calls. Ray directions must have unit length, because distances come out in
 * multiples of the direction.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine::physics_detail {

namespace {

bool BoxBox(const Bounds& a, const Bounds& b) { return a.Intersects(b); }

bool SphereBox(Vec3 c, float r, const Bounds& b) { return b.SqrDistance(c) <= r * r; }

bool Rect(const Bounds& a, const Bounds& b) {
    Vec3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
}

// Smallest push of box a out of box b along one axis.
bool BoxBoxPenetration(const Bounds& a, const Bounds& b, Vec3& normal, float& depth) {
    Vec3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    float ox = std::min(a1.x, b1.x) - std::max(a0.x, b0.x);
    float oy = std::min(a1.y, b1.y) - std::max(a0.y, b0.y);
    float oz = std::min(a1.z, b1.z) - std::max(a0.z, b0.z);
    if (ox <= 0 || oy <= 0 || oz <= 0) return false;
    // Ties go to y first, then to x. Overlaps of 0.5, 0.1 and 0.8 on x, y and z give a depth of
    // 0.1 along y, upwards when a's centre is level with b's or higher.
    if (oy <= ox && oy <= oz) {
        depth = oy;
        normal = {0, a.center.y >= b.center.y ? 1.0f : -1.0f, 0};
    } else if (ox <= oz) {
        depth = ox;
        normal = {a.center.x >= b.center.x ? 1.0f : -1.0f, 0, 0};
    } else {
        depth = oz;
        normal = {0, 0, a.center.z >= b.center.z ? 1.0f : -1.0f};
    }
    return true;
}

bool SphereBoxPenetration(Vec3 c, float r, const Bounds& box, Vec3& normal, float& depth) {
    Vec3 q = box.ClosestPoint(c);
    Vec3 d = c - q;
    float dist = d.Length();
    // The division below needs a non-zero distance. A sphere of radius 0.5 centred 0.3 above the
    // top face gets normal +y and depth 0.2.
    if (dist > 1e-6f) {
        if (dist >= r) return false;
        normal = d / dist;
        depth = r - dist;
        return true;
    }
    // The centre is inside the box: leave through the nearest face.
    Bounds sphereBox;
    sphereBox.center = c;
    sphereBox.extents = {r, r, r};
    return BoxBoxPenetration(sphereBox, box, normal, depth);
}

}  // namespace

bool Overlaps(const ColliderWorldShape& a, const ColliderWorldShape& b) {
    if (a.shape == ColliderShape::Box2D || b.shape == ColliderShape::Box2D) return Rect(a.bounds, b.bounds);
    bool sa = a.shape == ColliderShape::Sphere, sb = b.shape == ColliderShape::Sphere;
    if (sa && sb) {
        float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    if (sa) return SphereBox(a.center, a.radius, b.bounds);
    if (sb) return SphereBox(b.center, b.radius, a.bounds);
    return BoxBox(a.bounds, b.bounds);
}

bool Penetration(const ColliderWorldShape& a, const ColliderWorldShape& b, Vec3& normal, float& depth) {
    bool sa = a.shape == ColliderShape::Sphere, sb = b.shape == ColliderShape::Sphere;
    if (sa && sb) {
        Vec3 d = a.center - b.center;
        float dist = d.Length();
        float r = a.radius + b.radius;
        if (dist >= r) return false;
        // Coinciding centres give no direction, so up is used and the depth is the full sum of the
        // radii.
        normal = dist > 1e-6f ? d / dist : Vec3::Up();
        depth = r - dist;
        return true;
    }
    if (sa) return SphereBoxPenetration(a.center, a.radius, b.bounds, normal, depth);
    if (sb) {
        if (!SphereBoxPenetration(b.center, b.radius, a.bounds, normal, depth)) return false;
        // The helper measured b leaving a; flipping the normal restores the rule that it points
        // from b to a.
        normal = -normal;
        return true;
    }
    return BoxBoxPenetration(a.bounds, b.bounds, normal, depth);
}

RayResult RayShape(Vec3 o, Vec3 d, const ColliderWorldShape& s) {
    RayResult r;
    if (s.shape == ColliderShape::Sphere) {
        Vec3 m = o - s.center;
        float c = Dot(m, m) - s.radius * s.radius;
        if (c < 0) {
            r.inside = true;
            return r;
        }
        // With a unit direction the entry lies at -b - sqrt(b * b - c). From x = -5 towards +x at
        // a unit sphere on the origin, c = 24, b = -5, disc = 1 and t = 4.
        float b = Dot(m, d);
        if (b > 0) return r;  // outside and pointing away
        float disc = b * b - c;
        if (disc < 0) return r;
        float t = -b - std::sqrt(disc);
        r.hit = true;
        r.distance = std::max(t, 0.0f);
        r.normal = (o + d * r.distance - s.center).Normalized();
        return r;
    }
    // Slabs of the axis-aligned box.
    const float inf = std::numeric_limits<float>::infinity();
    Vec3 mn = s.bounds.min(), mx = s.bounds.max();
    float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    float tmin = -inf, tmax = inf;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either stays between them, adding no limit, or
        // misses; skipping it also avoids dividing by almost zero.
        if (std::fabs(da[i]) < 1e-12f) {
            if (oa[i] < lo[i] || oa[i] > hi[i]) return r;
            continue;
        }
        float t1 = (lo[i] - oa[i]) / da[i], t2 = (hi[i] - oa[i]) / da[i];
        float enter = std::min(t1, t2), exit = std::max(t1, t2);
        // The box is entered when the last slab is, so the latest entry sets both the distance and
        // the face normal.
        if (enter > tmin) {
            tmin = enter;
            axis = i;
            sign = da[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, exit);
        if (tmin > tmax) return r;
    }
    if (tmax < 0) return r;  // behind the origin
    // An entry behind the origin with the exit still ahead means the ray starts inside. Ruling out
    // axis -1 also keeps n[axis] below in range.
    if (tmin < 0 || axis < 0) {
        r.inside = true;
        return r;
    }
    r.hit = true;
    r.distance = tmin;
    float n[3] = {0, 0, 0};
    n[axis] = sign;
    r.normal = {n[0], n[1], n[2]};
    return r;
}

RayResult RayRect(Vec2 o, Vec2 d, const Bounds& rect) {
    ColliderWorldShape s;
    s.shape = ColliderShape::Box;
    s.bounds = rect;
    s.bounds.center.z = 0;
    s.bounds.extents.z = 1;  // any depth: the ray runs at z = 0
    return RayShape({o.x, o.y, 0}, {d.x, d.y, 0}, s);
}

}  // namespace engine::physics_detail
