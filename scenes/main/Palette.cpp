#include "scenes/main/Palette.h"

#include <cmath>

#include "access/Comfort.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/line/MeshKit.h"

namespace scenes::palette {

namespace {
using engine::Color;
using engine::Quat;
using engine::Vec3;
using line::Pieces;

// A flat five-pointed star of radius 1 with a ridge, white facets alternating with light grey, to be tinted.
std::shared_ptr<engine::Mesh> StarShape() {
    return line::Shared("Line/Safe/StarShape", [] {
        return line::RidgedStar("Star shape", 1, 0.44f, 0.22f, Color{1, 1, 1, 1}, Color{0.82f, 0.82f, 0.82f, 1});
    });
}

// Where a hazard's marker stands: just above the top of its trigger.
Vec3 CueSpot(const engine::GameObject& part) {
    if (const auto* box = part.GetComponent<engine::BoxCollider>())
        return {box->center.x, box->center.y + box->size.y / 2 + 0.2f, box->center.z};
    return {0, 2.5f, 0};
}
}  // namespace

const char* Name() { return MyGame::Comfort::Current().colorSafe ? "colorSafe" : "standard"; }

std::shared_ptr<engine::Mesh> HazardCueMesh() {
    return line::Shared(kHazardCueMesh, [] {
        Pieces p;
        // A block of black and yellow bands, the warning stripes of a level crossing, seen from any side...
        for (int i = 0; i < 3; ++i)
            p.Box({0, 0.1f + 0.2f * static_cast<float>(i), 0}, {1.1f, 0.2f, 1.1f}, i % 2 ? kYellow : kBlack);
        // ...under a cross, in both upright planes so it reads as one from the chase camera and the side.
        for (float turn : {45.0f, -45.0f}) {
            p.Box({0, 1.2f, 0}, {0.3f, 1.2f, 0.3f}, kVermillion, Quat::Euler(turn, 0, 0));
            p.Box({0, 1.2f, 0}, {0.3f, 1.2f, 0.3f}, kVermillion, Quat::Euler(0, 0, turn));
        }
        return p.Build("Hazard marker");
    });
}

std::shared_ptr<engine::Mesh> SafeMeshFor(PaletteCue::Kind kind) {
    switch (kind) {
        case PaletteCue::Kind::Coin:
            return line::Shared(kCoinMesh, [] {
                Pieces p;
                const Quat upright = Quat::Euler(90, 0, 0);
                p.Cylinder({}, 0.52f, 0.12f, kBlack, upright, 18);
                p.Cylinder({}, 0.42f, 0.18f, kYellow, upright, 18);
                p.Box({0, 0, 0}, {0.1f, 0.4f, 0.22f}, kBlack);
                return p.Build("Coin (colour-safe)");
            });
        case PaletteCue::Kind::Star:
            return line::Shared(kStarMesh, [] {
                Pieces p;
                p.Mesh(StarShape(), {}, Quat::Identity(), {1.2f, 1.2f, 0.55f}, kWhite);
                p.Mesh(StarShape(), {}, Quat::Identity(), {0.95f, 0.95f, 1}, kSkyBlue);
                return p.Build("Star (colour-safe)");
            });
        case PaletteCue::Kind::Switch:
            return line::Shared(kSwitchMesh, [] {
                Pieces p;
                p.Cylinder({0, 0.08f, 0}, 0.9f, 0.16f, line::Rgb(40, 40, 44), Quat::Identity(), 16);
                p.Cylinder({0, 0.17f, 0}, 0.8f, 0.1f, kWhite, Quat::Identity(), 16);
                p.Cylinder({0, 0.21f, 0}, 0.64f, 0.12f, kBlue, Quat::Identity(), 16);
                return p.Build("Switch plate (colour-safe)");
            });
        case PaletteCue::Kind::SwitchButton:
            return line::Shared(kSwitchButtonMesh, [] {
                Pieces p;
                p.Sphere({0, 0.3f, 0}, {0.9f, 0.6f, 0.9f}, kBlue, 12);
                p.Sphere({0, 0.58f, 0}, {0.36f, 0.14f, 0.36f}, kWhite, 8);
                return p.Build("Switch button (colour-safe)");
            });
        case PaletteCue::Kind::Hazard: break;
    }
    return nullptr;
}

std::shared_ptr<engine::Material> CueMaterial() {
    // Unlit: the marker reads as brightly in a tunnel and in the fog stretch as in the sun.
    return engine::MaterialLibrary::Get(kCueMaterial, [] { return engine::Material::Create("Unlit/Color", Color::White(), kCueMaterial); });
}

std::shared_ptr<engine::Material> SafePickupMaterial() {
    return engine::MaterialLibrary::Get(kPickupMaterial, [] {
        auto m = engine::Material::Create("Standard", Color::White(), kPickupMaterial);
        m->SetFloat("_Glossiness", 0.6f);
        // A neutral glow: the standard coin's golden one would tint the yellow towards orange.
        m->SetColor("_EmissionColor", Color{0.5f, 0.48f, 0.16f, 1});
        return m;
    });
}

void PaletteCue::Configure(Kind kind) {
    kind_ = kind;
    if (auto* filter = GetComponent<engine::MeshFilter>()) standardMesh_ = filter->sharedMesh;
    if (auto* r = GetComponent<engine::Renderer>()) standardMaterials_ = r->sharedMaterials();
    configured_ = true;
    const MyGame::ComfortLook& look = MyGame::Comfort::Current();
    seen_ = look.revision;
    if (look.colorSafe) Apply(true);
}

void PaletteCue::OnEnable() {
    if (!configured_) return;
    const MyGame::ComfortLook& look = MyGame::Comfort::Current();
    if (look.revision == seen_) return;
    seen_ = look.revision;
    if (look.colorSafe == safe_) return;
    if (kind_ == Kind::Hazard && look.colorSafe && !cue_) {
        // Not made while the pattern is being switched on: the marker follows one frame later.
        StartSequence([](engine::Ref<PaletteCue> self) -> engine::Sequence {
            co_await engine::NextFrame{};
            if (PaletteCue* c = self.get(); c && MyGame::Comfort::Current().colorSafe) c->Apply(true);
        }(this));
        return;
    }
    Apply(look.colorSafe);
}

void PaletteCue::Apply(bool safe) {
    safe_ = safe;
    if (kind_ == Kind::Hazard) {
        if (safe && !cue_) {
            engine::GameObject* g =
                line::MeshObject(kHazardCueName, &transform(), HazardCueMesh(), {CueMaterial()}, CueSpot(gameObject()));
            g->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
            cue_ = g;
        }
        if (engine::GameObject* g = cue_.get()) g->SetActive(safe);
        return;
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    auto* r = GetComponent<engine::Renderer>();
    if (filter) filter->sharedMesh = safe ? SafeMeshFor(kind_) : standardMesh_;
    if (r && kind_ == Kind::Coin)
        r->SetSharedMaterials(safe ? std::vector<std::shared_ptr<engine::Material>>{SafePickupMaterial()} : standardMaterials_);
}

}  // namespace scenes::palette
