/*
 * Builds the two power-up patterns of the track, a coin magnet and a score multiplier, and
 * registers a template for each. A template's lambda makes a mesh from coloured pieces and passes
 * it to one common builder, which hangs a single pickup object under a pattern root. The two
 * templates differ just in name, kind, mesh and the effect named for the pickup.
 */
#include "scenes/main/PatternsPowerUps.h"

#include "engine/physics/SphereCollider.h"
#include "player/PowerUps.h"
#include "route/ReactivateOnSpawn.h"
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"
#include "scenes/line/MeshKit.h"
#include "scenes/main/Pulse.h"
#include "scenes/main/Spin.h"

namespace scenes::line {

namespace {

using Trevik::Kelvor::PowerUpKind;

// A horseshoe magnet, red with silver poles, standing open side down.
std::shared_ptr<engine::Mesh> MagnetMesh() {
    return Shared("Line/Magnet", [] {
        Pieces p;
        const Color red = Rgb(226, 40, 46), silver = Rgb(222, 228, 236);
        p.Box({0, 0.55f, 0}, {1.3f, 0.36f, 0.36f}, red);
        // The legs' outer sides lie at 0.47 + 0.18 = 0.65, level with the ends of the 1.3 wide
        // bar. Each leg ends at 0.05 - 0.4 = -0.35, where its pole begins.
        for (float x : {-0.47f, 0.47f}) {
            p.Box({x, 0.05f, 0}, {0.36f, 0.8f, 0.36f}, red);
            p.Box({x, -0.5f, 0}, {0.38f, 0.3f, 0.38f}, silver);
        }
        return p.Build("Coin magnet");
    });
}

// A violet medal with a white "x2" laid on its face from bars.
std::shared_ptr<engine::Mesh> MultiplierMesh() {
    return Shared("Line/Multiplier", [] {
        Pieces p;
        const Quat upright = Quat::Euler(90, 0, 0);
        p.Cylinder({}, 0.75f, 0.18f, Rgb(150, 60, 220), upright, 20);
        p.Cylinder({}, 0.6f, 0.22f, Rgb(190, 110, 255), upright, 20);
        const Color white = Rgb(255, 255, 255);
        // The inner disc is 0.22 thick, so its front is at 0.11. Bars 0.06 thick and centred at
        // 0.14 start right there and stand out to 0.17.
        const float face = 0.14f;
        for (float deg : {45.0f, -45.0f}) p.Box({-0.24f, -0.08f, face}, {0.09f, 0.42f, 0.06f}, white, Quat::Euler(0, 0, deg));
        // The "2": top, upper right, middle, lower left, bottom.
        p.Box({0.26f, 0.24f, face}, {0.3f, 0.08f, 0.06f}, white);
        p.Box({0.38f, 0.12f, face}, {0.08f, 0.24f, 0.06f}, white);
        p.Box({0.26f, 0.0f, face}, {0.3f, 0.08f, 0.06f}, white);
        p.Box({0.14f, -0.12f, face}, {0.08f, 0.24f, 0.06f}, white);
        p.Box({0.26f, -0.24f, face}, {0.3f, 0.08f, 0.06f}, white);
        return p.Build("Score multiplier");
    });
}

GameObject* PowerUp(const char* name, PowerUpKind kind, std::shared_ptr<engine::Mesh> mesh, const char* effect) {
    GameObject* root = PatternRoot(name, {3, 3, 8});
    GameObject* item = MeshObject("PowerUp", &root->transform(), std::move(mesh), {GlowMaterial()}, {LaneX(3), 1.5f, 0});
    item->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // A trigger reports the touch without blocking, so the runner passes through the pickup.
    item->AddComponent<engine::SphereCollider>(0.9f)->isTrigger = true;
    item->AddComponent<Trevik::Kelvor::ReactivateOnSpawn>();
    auto* pickup = item->AddComponent<Trevik::Kelvor::PowerUpPickup>();
    pickup->kind = kind;
    pickup->PickEffect = effect;
    item->AddComponent<Spin>()->degreesPerSecond = 150;
    item->AddComponent<Pulse>();
    return root;
}

}  // namespace

void RegisterPowerUpTemplates() {
    // The effect names here also stand in the preload list of SetUpRunEnd, so rename them in both
    // places.
    engine::Engine::RegisterTemplate("Pattern_magnet",
                                     [] { return PowerUp("Pattern_magnet", PowerUpKind::Magnet, MagnetMesh(), "SpeedPickEffect"); });
    engine::Engine::RegisterTemplate("Pattern_multiplier", [] {
        return PowerUp("Pattern_multiplier", PowerUpKind::Multiplier, MultiplierMesh(), "StarPickEffect");
    });
}

}  // namespace scenes::line
