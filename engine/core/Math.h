/*
 * Small value types for points, directions, colours, rotations, 4x4 matrices and rectangles, plus
 * the free functions that combine them. The axes are x right, y up and z forward. Rotations enter
 * as degrees through Euler or AngleAxis, become quaternions, are chained with the quaternion
 * product and reach a vector through the quaternion-vector product. Those products and Inverse
 * never renormalise, so they rely on unit-length quaternions. Nothing here keeps state between
 * calls.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares components exactly, with no tolerance, so values that took different arithmetic
    // paths can differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so
        // callers can get a result whose length is 0, not 1.
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: Cross(Right(), Up()) is (0, 0, 1), which is Forward(), and
// swapping them gives (0, 0, -1).
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped: Lerp(10, 20, 1.5) is 25. Pass t through Clamp01 first where overshoot is
// unwanted.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Moves `current` toward `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself, not a sum, makes repeated calls land on it exactly: from 0 to 10 by
    // 3 gives 3, 6, 9, 10. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // With a negative maxDelta the first test fails even for coincident points, so the second
    // keeps the division below from dividing by zero.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
    // A default colour is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Maps 0..255 to 0..1, so 128 becomes about 0.502; larger inputs are not clamped and give
    // components above 1.
    static constexpr Color FromRGBA8(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};
inline constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // Quaternions hold the sine and cosine of half the angle. Euler(0, 90, 0) uses 45 degrees,
        // giving y and w of about 0.707, and turns Forward() into Right().
        float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
        float cx = std::cos(hx), sx = std::sin(hx), cy = std::cos(hy), sy = std::sin(hy), cz = std::cos(hz),
              sz = std::sin(hz);
        Quat q;
        // These four lines are the product qy * qx * qz of the single-axis rotations written out;
        // the rightmost factor acts first.
        q.w = cy * cx * cz + sy * sx * sz;
        q.x = cy * sx * cz + sy * cx * sz;
        q.y = sy * cx * cz - cy * sx * sz;
        q.z = cy * cx * sz - sy * sx * cz;
        return q;
    }
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quat AngleAxis(float deg, Vec3 axis) {
        // The axis may have any usable length, since scaling it here keeps the result a unit
        // quaternion.
        Vec3 n = axis.Normalized();
        float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation that looks along `forward` with `up` as the up direction.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    Vec3 EulerAngles() const;
    // This is the conjugate, which equals the inverse only while the quaternion has unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};
// a * b rotates by b first and then by a, so the order matters.
inline constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v with two cross products instead of building a matrix: v + 2w(u x v) + 2u x (u x v),
// where u is the x, y, z part. It holds for unit q only; other lengths also distort the vector.
inline Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}
Quat Slerp(Quat a, Quat b, float t);

// Column-major 4x4 matrix, as GL expects.
struct Mat4 {
    // The element at row r, column c is m[c * 4 + r]. The default is the identity, which
    // Identity() relies on.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float near, float far);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float near, float far);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
    // The view matrix of an eye at `position` whose axes are right, up and forward (it looks along forward).
    static Mat4 ViewFromFrame(Vec3 position, Vec3 right, Vec3 up, Vec3 forward);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border between two touching rectangles is
    // in both: x = 10 lies in 0..10 and in 10..20. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
