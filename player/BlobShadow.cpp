/*
 * Hangs a flat disc under the runner at wake-up, then in each late update casts a ray down from
 * the runner and puts the disc where it meets the ground, sized by the height between them. The
 * disc is held by a weak reference, so updates simply stop once it is gone.
 */
#include "player/BlobShadow.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

namespace {
// Every runner's disc is one shared mesh and material, so all of them batch.
std::shared_ptr<engine::Mesh> DiscMesh() {
    return engine::MeshLibrary::Get("BlobShadow/Disc", [] {
        auto disc = engine::MeshBuilder::Cylinder(0.5f, 0.01f, 24, engine::Color::White());
        disc->name = "BlobShadow";
        return disc;
    });
}
std::shared_ptr<engine::Material> DiscMaterial() {
    return engine::MaterialLibrary::Get("BlobShadow", [] {
        return engine::Material::Create("Unlit/Transparent", engine::Color{0.05f, 0.05f, 0.08f, 0.5f}, "BlobShadow");
    });
}
}  // namespace

void BlobShadow::Awake() {
    auto* disc = engine::GameObject::Create("BlobShadow", &transform());
    disc->AddComponent<engine::MeshFilter>(DiscMesh());
    auto* renderer = disc->AddComponent<engine::MeshRenderer>(DiscMaterial());
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    disc->transform().localScale = FootprintScale;
    _disc = disc;
}

// Linear from 1 down to MinimumScale: at height 2 with FadeHeight 4, t is 0.5 and the factor is 1
// - 0.65 * 0.5 = 0.675. A FadeHeight of 0 or less skips the division and gives MinimumScale at
// every height.
float BlobShadow::ScaleAt(float height) const {
    const float t = FadeHeight > 0 ? std::clamp(height / FadeHeight, 0.0f, 1.0f) : 1.0f;
    return 1.0f + (MinimumScale - 1.0f) * t;
}

void BlobShadow::LateUpdate() {
    engine::GameObject* disc = _disc.get();
    if (!disc) return;
    auto* renderer = disc->GetComponent<engine::MeshRenderer>();
    const engine::Vec3 feet = transform().position();
    // From a little above the feet: a runner sunk a hair into the ground still finds it.
    auto hit = engine::Physics::Raycast(feet + engine::Vec3{0, 0.5f, 0}, {0, -1, 0}, RayLength,
                                        engine::LayerMask::Bit(engine::LayerMask::Ground),
                                        engine::QueryTriggerInteraction::Ignore);
    if (!hit) {
        // Only the renderer is switched off; the disc object stays active and keeps its last
        // place.
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    // A world position, set anew each frame, because as a child the disc would otherwise rise with
    // the runner.
    disc->transform().SetPosition({feet.x, hit->point.y + Lift, feet.z});
    disc->transform().localScale = FootprintScale * ScaleAt(std::max(0.0f, feet.y - hit->point.y));
}

}  // namespace Trevik::Kelvor
