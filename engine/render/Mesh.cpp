/*
 * Holds the parts of Mesh that keep its identity, bounds, normals and consistency. A constructor
 * draws a fresh id, while assignment, Clear and the Recalculate functions keep the id and raise
 * the version. Validate changes nothing and reports the first problem it meets.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
uint64_t NextMeshId() {
    // Atomic, so meshes made on different threads get different ids; counting starts at 1, so 0 is
    // not handed out first.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NextMeshId()) {}

// The version is not copied: it starts again at 1, which is enough because the id is new.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      colors(other.colors),
      uv(other.uv),
      triangles(other.triangles),
      submeshes(other.submeshes),
      id_(NextMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    colors = other.colors;
    uv = other.uv;
    triangles = other.triangles;
    submeshes = other.submeshes;
    bounds_ = other.bounds_;
    // The id stays, so only the raised version tells a backend that its cached buffers are out of
    // date.
    MarkChanged();
    return *this;
}

SubMesh Mesh::GetSubMesh(int index) const {
    // With no submeshes listed, index 0 covers the whole index list and any other index gives an
    // empty range.
    if (submeshes.empty()) return index == 0 ? SubMesh{0, static_cast<uint32_t>(triangles.size())} : SubMesh{};
    if (index < 0 || index >= static_cast<int>(submeshes.size())) return {};
    return submeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
    } else {
        // Starting from a real vertex rather than zero keeps the origin out of the box when the
        // mesh lies away from it.
        Vec3 mn = vertices[0], mx = vertices[0];
        for (const Vec3& v : vertices) {
            mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
            mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
        }
        bounds_ = Bounds::FromMinMax(mn, mx);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Indices past the vertices are skipped here, so this can run on a mesh that Validate
        // would reject.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised: its length is twice the area, which weights the average.
        Vec3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // A right triangle with legs of 2 adds a vector of length 4, one with legs of 1 adds
        // length 1, so the larger counts four times as much.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = n.Normalized();
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    submeshes.clear();
    bounds_ = Bounds{};
    MarkChanged();
}

std::string Mesh::Validate() const {
    const size_t n = vertices.size();
    auto sized = [n](size_t s) { return s == 0 || s == n; };
    if (!sized(normals.size())) return "mesh '" + name + "': " + std::to_string(normals.size()) + " normals for " +
                                      std::to_string(n) + " vertices";
    if (!sized(colors.size())) return "mesh '" + name + "': " + std::to_string(colors.size()) + " colours for " +
                                     std::to_string(n) + " vertices";
    if (!sized(uv.size()))
        return "mesh '" + name + "': " + std::to_string(uv.size()) + " uvs for " + std::to_string(n) + " vertices";
    if (triangles.size() % 3 != 0)
        return "mesh '" + name + "': " + std::to_string(triangles.size()) + " indices is not whole triangles";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= n)
            return "mesh '" + name + "': index " + std::to_string(i) + " is " + std::to_string(triangles[i]) +
                   ", past " + std::to_string(n) + " vertices";
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const SubMesh& sm = submeshes[s];
        if (sm.indexStart % 3 != 0 || sm.indexCount % 3 != 0 ||
            static_cast<size_t>(sm.indexStart) + sm.indexCount > triangles.size())
            return "mesh '" + name + "': submesh " + std::to_string(s) + " does not cover whole triangles";
    }
    return {};
}

}  // namespace engine
