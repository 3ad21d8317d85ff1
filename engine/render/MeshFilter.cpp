#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh) return nullptr;
    // A mesh assigned after the copy was made is shared again: copy that one too.
    if (ownCopy_.lock() != sharedMesh) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownCopy_ = sharedMesh;
    }
    return sharedMesh.get();
}

}  // namespace engine
