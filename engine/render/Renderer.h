#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class GameObject;
class RenderWorld;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Something that draws: the base of mesh, trail and particle renderers. It is drawn while it is enabled
// (the component's enabled flag, which blinking flips) and its object is active in the hierarchy.
// Material i draws submesh i of the mesh.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Among transparent surfaces, lower orders draw first (beneath).
    int sortingOrder = 0;

    // Shown this frame: enabled and on an active object.
    bool drawn() const { return isActiveAndEnabled(); }

    // The materials as assigned, possibly shared with other renderers.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies of its materials, made on first use: change them freely, nothing else
    // that shared the originals changes. From then on they are also what sharedMaterials() gives.
    const std::vector<std::shared_ptr<Material>>& materials();
    // The first own copy, or null without materials.
    Material* material();

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // What to draw for `camera`, in the space of drawMatrix(); null when there is nothing. Trails and
    // particles build theirs here (facing the camera), reusing their buffers.
    virtual const Mesh* DrawMesh(const Camera& camera) = 0;
    virtual Mat4 drawMatrix() const { return Mat4::Identity(); }

    // The world bounds of an object's first renderer: false when it has none. Fits the physics bounds
    // service's renderer provider (ObjectBounds::SetRendererBoundsProvider).
    static bool WorldBoundsOf(const GameObject& object, Bounds& out);

private:
    RenderWorld* world_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
};

// The axis-aligned box around `local` once moved by `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace engine
