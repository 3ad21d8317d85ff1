/*
 * Builds, combines and takes apart rotations and 4x4 transforms. Matrices are stored by column:
 * row r of column c is m[c * 4 + r], the translation sits in m[12] to m[14], and A * B applies B
 * first. The projections expect a view space that looks down -z, which the two view builders
 * produce by negating forward. Rotations are taken to be unit quaternions, and most methods do not
 * check that.
 */
#include "engine/core/Math.h"

namespace engine {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // A forward without usable length has no direction to face, so the result is no rotation.
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    // When up is parallel to forward their cross product vanishes and right is undefined, so
    // another up is tried. Looking straight up, f = (0, 1, 0), this gives r = (1, 0, 0).
    if (r.SqrLength() < 1e-12f) r = Cross(Vec3{0, 0, -1}, f).Normalized();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    float trace = m00 + m11 + m22;
    // Each branch takes the root for a component that is large enough to divide by; s is four
    // times that component. A quarter turn about y has trace 1, so s = 2.83 and w = y = 0.707.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        // A half turn about y lands here: the diagonal is -1, 1, -1, so s = 4, y = 1 and w = 0, a
        // case where dividing by w would fail.
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): z, then x, then y.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    // Negative angles are shifted by a full turn, so -30 degrees is reported as 330.
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // For nearly equal rotations sin(th) approaches zero and the division below becomes unstable,
    // so a plain linear blend is used.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float th = std::acos(d), s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // Linear weights give a result slightly shorter than unit length, so it is scaled back.
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

// Scales first, then rotates, then translates: each rotation column is multiplied by the scale of
// its own axis, and the translation is left unscaled.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// Maps the near plane to depth -1 and the far plane to 1. With n = 1 and f = 3, m[10] = -2 and
// m[14] = -3, so z = -3 gives 3, divided by w = 3. Aspect must not be zero, and n and f must
// differ.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    for (float& v : r.m) v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    // Makes w equal to -z, so the later division by w shrinks distant things.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

// Maps each range to -1..1: with l = 0 and rt = 10, x = 0 gives -1 and x = 10 gives 1. Opposite
// bounds must differ. Unwritten elements keep their default, so this needs a new Mat4 to be the
// identity, as LookAt does.
Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Right-handed view matrix that looks down -z; our world's forward is +z, so the renderer flips z.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    // Needs an up that is not parallel to the viewing direction, or there is no sideways axis.
    Vec3 s = Cross(f, up).Normalized();
    Vec3 u = Cross(s, f);
    Mat4 r;
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = -f.x;
    r.m[6] = -f.y;
    r.m[10] = -f.z;
    // The translation is the eye measured along each axis and negated, which puts the eye at the
    // origin.
    r.m[12] = -Dot(s, eye);
    r.m[13] = -Dot(u, eye);
    r.m[14] = Dot(f, eye);
    return r;
}

// Takes ready-made axes, which must be unit length and perpendicular because they are written as
// rows, the transpose serving as the inverse. A point 5 units ahead of p along f ends at z = -5.
Mat4 Mat4::ViewFromFrame(Vec3 p, Vec3 r, Vec3 u, Vec3 f) {
    Mat4 v;
    v.m[0] = r.x;
    v.m[4] = r.y;
    v.m[8] = r.z;
    v.m[12] = -Dot(r, p);
    v.m[1] = u.x;
    v.m[5] = u.y;
    v.m[9] = u.z;
    v.m[13] = -Dot(u, p);
    v.m[2] = -f.x;
    v.m[6] = -f.y;
    v.m[10] = -f.z;
    v.m[14] = Dot(f, p);
    v.m[3] = v.m[7] = v.m[11] = 0;
    v.m[15] = 1;
    return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Projections leave w other than 1 and need the division. A point with w = 0 is returned
    // undivided, which avoids dividing by zero.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Directions ignore the translation and are never divided by w.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Fills r with the transposed cofactors, then divides them by the determinant, which reuses the
// first column of them.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    Mat4 r;
    float* inv = r.m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix that cannot be inverted gives the identity, which callers cannot tell from a real
    // result. A TRS with s.x = 0 ends here, since a[0] to a[3] are then all zero.
    if (det == 0) return Identity();
    for (float& v : r.m) v /= det;
    return r;
}

}  // namespace engine
