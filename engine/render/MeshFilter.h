#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    // Possibly shared with other objects (merged scenery, primitives).
    std::shared_ptr<Mesh> sharedMesh;

    // This object's own copy of the mesh, made on first use, so editing it changes nothing else.
    Mesh* mesh();

private:
    std::weak_ptr<Mesh> ownCopy_;
};

}  // namespace engine
