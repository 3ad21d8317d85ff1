#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A range of the index list drawn with one material (material i of a renderer draws submesh i).
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    constexpr bool operator==(const SubMesh&) const = default;
};

// Triangle geometry in the object's local space. Winding: for every triangle (a, b, c),
// Cross(b - a, c - a) points out of the surface, so through a Camera's matrices front faces run clockwise
// on screen (a GL backend sets glFrontFace(GL_CW)). Per-vertex arrays are either empty or as long as
// `vertices`; colours default to white and uvs to (0, 0) where absent.
//
// A backend caches GPU buffers by id() and re-uploads when version() changes: call MarkChanged() after
// editing the arrays (the Recalculate functions do it themselves).
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);
    // A copy is a new mesh: same geometry, its own id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;
    // Empty means one submesh covering every index.
    std::vector<SubMesh> submeshes;

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return triangles.size() / 3; }
    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    // Local bounds, as of the last RecalculateBounds (the builders call it).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // Empties every array.
    void Clear();

    // The empty text when the mesh can be drawn, else what is wrong with it (array lengths, an index out
    // of range, a submesh past the index list, a triangle list not made of whole triangles).
    std::string Validate() const;

private:
    uint64_t id_;
    uint64_t version_ = 1;
    Bounds bounds_{};
};

}  // namespace engine
