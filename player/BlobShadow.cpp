#include "player/BlobShadow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

// Every runner's disc is one shared mesh and material, so all of them batch. The disc is soft: dark in the
// middle, fading out towards its rim through the vertex colours' alpha, so it reads as a shadow and not as
// a plate on the track. It lies flat, facing up, with a diameter of 1.
std::shared_ptr<engine::Mesh> BlobShadow::DiscMesh() {
    return engine::MeshLibrary::Get("BlobShadow/SoftDisc", [] {
        auto disc = std::make_shared<engine::Mesh>("BlobShadow");
        constexpr int kSegments = 32;
        struct Ring {
            float radius, alpha;
        };
        constexpr Ring kRings[] = {{0.3f, 0.9f}, {0.42f, 0.45f}, {0.5f, 0}};
        disc->vertices.push_back({0, 0, 0});
        disc->colors.push_back({1, 1, 1, 1});
        for (const Ring& r : kRings)
            for (int i = 0; i < kSegments; ++i) {
                const float a = 2 * engine::kPi * static_cast<float>(i) / kSegments;
                disc->vertices.push_back({r.radius * std::cos(a), 0, r.radius * std::sin(a)});
                disc->colors.push_back({1, 1, 1, r.alpha});
            }
        for (auto& v : disc->vertices) {
            (void)v;
            disc->normals.push_back({0, 1, 0});
            disc->uv.push_back({});
        }
        auto at = [](int ring, int i) { return static_cast<uint32_t>(1 + ring * kSegments + (i % kSegments)); };
        // Wound so that Cross(b - a, c - a) points up.
        for (int i = 0; i < kSegments; ++i) {
            for (uint32_t t : {0u, at(0, i + 1), at(0, i)}) disc->triangles.push_back(t);
            for (int ring = 0; ring + 1 < static_cast<int>(std::size(kRings)); ++ring)
                for (uint32_t t : {at(ring, i), at(ring, i + 1), at(ring + 1, i + 1), at(ring, i), at(ring + 1, i + 1),
                                   at(ring + 1, i)})
                    disc->triangles.push_back(t);
        }
        disc->RecalculateBounds();
        return disc;
    });
}
std::shared_ptr<engine::Material> BlobShadow::DiscMaterial() {
    return engine::MaterialLibrary::Get("BlobShadow", [] {
        return engine::Material::Create("Unlit/Transparent", engine::Color{0.04f, 0.04f, 0.07f, 0.72f}, "BlobShadow");
    });
}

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
