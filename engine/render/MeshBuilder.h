#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// One static piece of a merged mesh: a mesh placed by its own transform (relative to the merged mesh's
// origin), tinted by `color` (multiplied into its vertex colours), drawn by material `submesh`.
struct MeshPiece {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform = Mat4::Identity();
    Color color = Color::White();
    int submesh = 0;

    static MeshPiece At(std::shared_ptr<const Mesh> mesh, Vec3 position, Quat rotation = Quat::Identity(),
                        Vec3 scale = Vec3::One(), Color color = Color::White(), int submesh = 0) {
        return {std::move(mesh), Mat4::TRS(position, rotation, scale), color, submesh};
    }
};

// Procedural meshes, centred on the origin, with normals, vertex colours, uvs and bounds. Flat faces get
// their own vertices (hard edges); round surfaces share theirs (smooth shading).
class MeshBuilder {
public:
    // A box of `size`: 24 vertices, 12 triangles.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One(), Color color = Color::White());
    // A flat rectangle in the x-z plane facing +y, split into a grid of segments (ground, track, shadow).
    static std::shared_ptr<Mesh> Plane(float width = 1, float depth = 1, int xSegments = 1, int zSegments = 1,
                                       Color color = Color::White());
    // A rectangle in the x-y plane facing -z, towards a camera that looks along +z (sprites, billboards).
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1, Color color = Color::White());
    // Upright along y, capped both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 16,
                                          Color color = Color::White());
    // Base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16,
                                      Color color = Color::White());
    // A latitude-longitude sphere.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 16, int latitudeSegments = 12,
                                        Color color = Color::White());

    // One mesh from many static pieces, so a whole panel of scenery costs one draw per material. Pieces
    // with the same `submesh` end up in one contiguous index range; a mirroring transform keeps the faces
    // facing out. Pieces without a mesh are skipped.
    static std::shared_ptr<Mesh> Merge(std::span<const MeshPiece> pieces, std::string name = "Merged");
};

}  // namespace engine
