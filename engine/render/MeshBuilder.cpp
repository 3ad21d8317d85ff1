/*
 * Generates primitive meshes centred on the origin and merges placed meshes into one. The shapes
 * append vertices, then index them into triangles wound so that Cross(b - a, c - a) points
 * outward, and each builder ends in Finish, which computes the bounds. Segment counts are raised
 * to a workable minimum first. Round shapes repeat their first column of vertices at the end, so
 * the texture coordinate can run from 0 to 1 without jumping back at the seam.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * kPi;

// The index the next added vertex will get; callers read it before adding, as the base for their
// triangles.
uint32_t Index(const Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv, Color c) {
    // All four arrays grow together, which keeps the per-vertex arrays the same length as Mesh
    // requires.
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    m.colors.push_back(c);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.triangles.push_back(a);
    m.triangles.push_back(b);
    m.triangles.push_back(c);
}

// A rectangle around `center` spanned by the half-axes u and v; Cross(u, v) must point along n.
void AddQuad(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Vec3 n, Color c) {
    uint32_t i = Index(m);
    AddVertex(m, center - u - v, n, {0, 0}, c);
    AddVertex(m, center + u - v, n, {1, 0}, c);
    AddVertex(m, center + u + v, n, {1, 1}, c);
    AddVertex(m, center - u + v, n, {0, 1}, c);
    // From corner i the edges are 2u and 2u + 2v, whose cross product is 4 * Cross(u, v): this is
    // why the order of u and v decides which way the face points.
    AddTriangle(m, i, i + 1, i + 2);
    AddTriangle(m, i, i + 2, i + 3);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    return m;
}

// The point on a unit circle in the x-z plane at angle a (0 along +z, turning towards +x).
Vec3 Ring(float a) { return {std::sin(a), 0, std::cos(a)}; }

void AddCap(Mesh& m, float y, float radius, int segments, bool up, Color c) {
    Vec3 n = up ? Vec3::Up() : -Vec3::Up();
    uint32_t centre = Index(m);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f}, c);
    // One more rim vertex than segments, the last on top of the first. The rim is not shared with
    // the side wall because its normals point along y instead of outwards.
    for (int i = 0; i <= segments; ++i) {
        Vec3 d = Ring(kTwoPi * static_cast<float>(i) / static_cast<float>(segments));
        AddVertex(m, d * radius + Vec3{0, y, 0}, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}, c);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // Ring turns from +z to +x, and Cross(+z, +x) is +y, so rim order faces up; the bottom cap
        // swaps two corners to face down.
        if (up)
            AddTriangle(m, centre, centre + 1 + i, centre + 2 + i);
        else
            AddTriangle(m, centre, centre + 2 + i, centre + 1 + i);
    }
}

// (M^-1)^T applied to a direction: normals stay perpendicular under non-uniform scale.
Vec3 TransformNormal(const Mat4& inverse, Vec3 n) {
    const float* a = inverse.m;
    // Each term takes a column of the inverse, which gives the transpose. With x scaled by 2,
    // normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, still perpendicular to the surface
    // direction (1, -1, 0), now (2, -1, 0).
    return Vec3{a[0] * n.x + a[1] * n.y + a[2] * n.z, a[4] * n.x + a[5] * n.y + a[6] * n.z,
                a[8] * n.x + a[9] * n.y + a[10] * n.z}
        .Normalized();
}

// The determinant of the upper 3x3 part, without translation. A negative sign means the transform
// mirrors, as a scale of (-1, 1, 1) does.
float Determinant3(const Mat4& t) {
    const float* a = t.m;
    return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
           a[8] * (a[1] * a[6] - a[5] * a[2]);
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size, Color color) {
    auto m = std::make_shared<Mesh>("Box");
    Vec3 h = size * 0.5f;
    const Vec3 X{h.x, 0, 0}, Y{0, h.y, 0}, Z{0, 0, h.z};
    // Each face passes its half-axes in the order whose cross product gives its normal: Y, Z for
    // +x but Z, Y for -x. Faces share no vertices, so 24 are made and every edge stays hard.
    AddQuad(*m, X, Y, Z, {1, 0, 0}, color);
    AddQuad(*m, -X, Z, Y, {-1, 0, 0}, color);
    AddQuad(*m, Y, Z, X, {0, 1, 0}, color);
    AddQuad(*m, -Y, X, Z, {0, -1, 0}, color);
    AddQuad(*m, Z, X, Y, {0, 0, 1}, color);
    AddQuad(*m, -Z, Y, X, {0, 0, -1}, color);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int xSegments, int zSegments, Color color) {
    auto m = std::make_shared<Mesh>("Plane");
    const int xs = std::max(1, xSegments), zs = std::max(1, zSegments);
    for (int j = 0; j <= zs; ++j)
        for (int i = 0; i <= xs; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(xs);
            const float v = static_cast<float>(j) / static_cast<float>(zs);
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::Up(), {u, v}, color);
        }
    const auto row = static_cast<uint32_t>(xs + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(zs); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(xs); ++i) {
            // With xs = 2 a row holds 3 vertices, so cell i = 1, j = 1 has corners 4, 5, 7 and 8.
            // Going to +z before +x makes both triangles face up.
            uint32_t v00 = j * row + i, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            AddTriangle(*m, v00, v01, v11);
            AddTriangle(*m, v00, v11, v10);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, Color color) {
    auto m = std::make_shared<Mesh>("Quad");
    const float w = width * 0.5f, h = height * 0.5f;
    const Vec3 n{0, 0, -1};
    AddVertex(*m, {-w, -h, 0}, n, {0, 0}, color);
    AddVertex(*m, {w, -h, 0}, n, {1, 0}, color);
    AddVertex(*m, {w, h, 0}, n, {1, 1}, color);
    AddVertex(*m, {-w, h, 0}, n, {0, 1}, color);
    // Going up the left side first makes the cross product point along -z, matching the normal.
    AddTriangle(*m, 0, 3, 2);
    AddTriangle(*m, 0, 2, 1);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, Color color) {
    auto m = std::make_shared<Mesh>("Cylinder");
    const int seg = std::max(3, segments);
    const float h = height * 0.5f;
    for (int i = 0; i <= seg; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(seg);
        Vec3 d = Ring(kTwoPi * t);
        AddVertex(*m, d * radius + Vec3{0, -h, 0}, d, {t, 0}, color);
        AddVertex(*m, d * radius + Vec3{0, h, 0}, d, {t, 1}, color);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(seg); ++i) {
        // Vertices were added in bottom, top pairs, so column i starts at 2 * i. This counts from
        // 0 and relies on the wall being built before the caps.
        uint32_t b0 = i * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddTriangle(*m, b0, b1, t1);
        AddTriangle(*m, b0, t1, t0);
    }
    AddCap(*m, h, radius, seg, true, color);
    AddCap(*m, -h, radius, seg, false, color);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, Color color) {
    auto m = std::make_shared<Mesh>("Cone");
    const int seg = std::max(3, segments);
    const float h = height * 0.5f;
    // Perpendicular to the sloping side: for radius 3 and height 4 the normal is 0.8 outwards and
    // 0.6 up, and its dot product with the edge (-3, 4) is -2.4 + 2.4 = 0.
    auto slant = [&](float a) { return (Ring(a) * height + Vec3::Up() * radius).Normalized(); };
    for (int i = 0; i <= seg; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(seg);
        float a = kTwoPi * t;
        AddVertex(*m, Ring(a) * radius + Vec3{0, -h, 0}, slant(a), {t, 0}, color);
    }
    // One tip vertex per segment, with the segment's middle normal, so the shading stays smooth.
    const uint32_t tips = Index(*m);
    for (int i = 0; i < seg; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(seg);
        AddVertex(*m, {0, h, 0}, slant(kTwoPi * t), {t, 1}, color);
    }
    // The base ring fills indices 0 to seg, so i needs no offset; this too depends on the cap
    // coming last.
    for (uint32_t i = 0; i < static_cast<uint32_t>(seg); ++i) AddTriangle(*m, i, i + 1, tips + i);
    AddCap(*m, -h, radius, seg, false, color);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int longitudeSegments, int latitudeSegments, Color color) {
    auto m = std::make_shared<Mesh>("Sphere");
    // Two latitude bands are the least that work: with one, both pole tests below would skip their
    // triangle and leave no surface.
    const int lon = std::max(3, longitudeSegments), lat = std::max(2, latitudeSegments);
    for (int j = 0; j <= lat; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(lat);
        float phi = kPi * v;  // 0 at the top
        for (int i = 0; i <= lon; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(lon);
            Vec3 d = Ring(kTwoPi * u) * std::sin(phi) + Vec3::Up() * std::cos(phi);
            // Rows run from the top down, so v is flipped to put 1 at the top pole.
            AddVertex(*m, d * radius, d.Normalized(), {u, 1 - v}, color);
        }
    }
    const auto row = static_cast<uint32_t>(lon + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(lat); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(lon); ++i) {
            uint32_t a = j * row + i, b = a + row, c = a + 1, d = b + 1;
            // The rows at the poles collapse to a point: skip the triangle that would have no area there.
            if (j != 0) AddTriangle(*m, a, b, c);
            // Row a, c is the upper edge and b, d the lower, so this one is dropped in the last
            // band, where b and d meet. The smallest sphere, 3 by 2, keeps 6 triangles.
            if (j + 1 != static_cast<uint32_t>(lat)) AddTriangle(*m, c, b, d);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Merge(std::span<const MeshPiece> pieces, std::string name) {
    auto out = std::make_shared<Mesh>(std::move(name));
    int submeshCount = 1;
    size_t vertexTotal = 0, indexTotal = 0;
    for (const MeshPiece& p : pieces) {
        if (!p.mesh) continue;
        // Negative submesh numbers count as 0, here and in the second pass; the two must agree or
        // a piece would be lost.
        submeshCount = std::max(submeshCount, std::max(0, p.submesh) + 1);
        vertexTotal += p.mesh->vertices.size();
        indexTotal += p.mesh->triangles.size();
    }
    out->vertices.reserve(vertexTotal);
    out->normals.reserve(vertexTotal);
    out->colors.reserve(vertexTotal);
    out->uv.reserve(vertexTotal);
    out->triangles.reserve(indexTotal);

    // One sweep over the pieces per submesh keeps each submesh's indices contiguous, as a SubMesh
    // range needs. Pieces for submeshes 1, 0, 1 come out as second, first, third. A piece's own
    // submesh list is not read: all its triangles go to p.submesh.
    for (int s = 0; s < submeshCount; ++s) {
        const auto start = static_cast<uint32_t>(out->triangles.size());
        for (const MeshPiece& p : pieces) {
            if (!p.mesh || std::max(0, p.submesh) != s) continue;
            const Mesh& src = *p.mesh;
            const Mat4 inverse = p.transform.Inverse();
            const bool mirrored = Determinant3(p.transform) < 0;
            const uint32_t base = Index(*out);
            for (size_t i = 0; i < src.vertices.size(); ++i) {
                out->vertices.push_back(p.transform.MultiplyPoint(src.vertices[i]));
                // Missing source arrays are filled in, with zero normals, white and (0, 0), so the
                // output arrays stay equally long even when the pieces differ.
                out->normals.push_back(i < src.normals.size() ? TransformNormal(inverse, src.normals[i]) : Vec3{});
                Color c = i < src.colors.size() ? src.colors[i] : Color::White();
                out->colors.push_back({c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a});
                out->uv.push_back(i < src.uv.size() ? src.uv[i] : Vec2{});
            }
            for (size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
                uint32_t a = src.triangles[i], b = src.triangles[i + 1], c = src.triangles[i + 2];
                // Mirroring turns triangles inside out; swapping two corners makes them face
                // outwards again.
                if (mirrored) std::swap(b, c);
                // Source indices count from the piece's own first vertex, so base moves them to
                // where its vertices landed.
                AddTriangle(*out, base + a, base + b, base + c);
            }
        }
        // A single submesh is left unlisted, since an empty list already covers every index. A
        // number that no piece uses still gets an empty range, so later submeshes keep their
        // material index.
        if (submeshCount > 1)
            out->submeshes.push_back({start, static_cast<uint32_t>(out->triangles.size()) - start});
    }
    return Finish(out);
}

}  // namespace engine
