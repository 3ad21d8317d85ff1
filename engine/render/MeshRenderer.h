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

    Bounds bounds() const override;
    const Mesh* DrawMesh(const Camera& camera) override;
    Mat4 drawMatrix() const override;
};

}  // namespace engine
