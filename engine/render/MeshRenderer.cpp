/*
 * The mesh is looked up on the object's MeshFilter at each call and never cached, so a filter that
 * is swapped, emptied or removed takes effect at once in both the bounds and the draw.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    const auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform().position(), Vec3{});
    return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

const Mesh* MeshRenderer::DrawMesh(const Camera& camera) {
    const Mesh* m = mesh();
    // Both sides are squared to spare a root: with farDistance 50 the plainer mesh takes over past
    // 2500.
    if (m && farMesh && bounds().SqrDistance(camera.transform().position()) > farDistance * farDistance)
        m = farMesh.get();
    return m && !m->triangles.empty() ? m : nullptr;
}

Mat4 MeshRenderer::drawMatrix() const { return transform().localToWorldMatrix(); }

}  // namespace engine
