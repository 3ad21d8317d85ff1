/*
 * Keeps a renderer on the world's list from construction to destruction and gives it private
 * material copies on demand. Assigned materials start as shared; materials() swaps each for a copy
 * once. materials_ and owned_ run in parallel, so they must always change length together.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::Renderer() : world_(&RenderWorld::Get()) { world_->Add(this); }
Renderer::~Renderer() { world_->Remove(this); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    owned_[0] = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // A copied slot is kept, so edits made through an earlier call survive; a null slot has
        // nothing to copy and stays null.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = Material::Instantiate(*materials_[i]);
        owned_[i] = true;
    }
    return materials_;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    // Goes through materials(), so the other slots are copied too, not just the first.
    return materials()[0].get();
}

bool Renderer::WorldBoundsOf(const GameObject& object, Bounds& out) {
    const auto* r = object.GetComponent<Renderer>();
    if (!r) return false;
    out = r->bounds();
    return true;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 c = m.MultiplyPoint(local.center);
    const Vec3 e = local.extents;
    // Each world half-size is the sum of the absolute matrix entries times the local half-sizes.
    const Vec3 w{std::abs(m.m[0]) * e.x + std::abs(m.m[4]) * e.y + std::abs(m.m[8]) * e.z,
                 std::abs(m.m[1]) * e.x + std::abs(m.m[5]) * e.y + std::abs(m.m[9]) * e.z,
                 std::abs(m.m[2]) * e.x + std::abs(m.m[6]) * e.y + std::abs(m.m[10]) * e.z};
    // For example, half-sizes (1, 2, 0) turned 90 degrees about z become (2, 1, 0).
    Bounds b;
    b.center = c;
    b.extents = w;
    return b;
}

}  // namespace engine
