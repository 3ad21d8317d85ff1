#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with the object's world matrix.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // The filter's mesh, or null.
    const Mesh* mesh() const;

    // A plainer mesh drawn instead of the filter's for a camera farther than farDistance from the bounds,
    // where the detail it leaves out is finer than a pixel: rows of thin pieces there cost a renderer as
    // many triangles as near ones and only show as noise.
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 0;

    Bounds bounds() const override;
    const Mesh* DrawMesh(const Camera& camera) override;
    Mat4 drawMatrix() const override;
};

}  // namespace engine
