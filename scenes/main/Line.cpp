// The line in the main scene: the track made of three recycled panels, the spawner with its stage pool ahead
// of the runner, the pattern switch above it, the recycle line behind, the floor the runner runs on, and the
// far scenery the panels run into.
#include "engine/physics/BoxCollider.h"
#include "hud/GUIManager.h"
#include "route/DistanceSpawnerEx.h"
#include "route/Parallax.h"
#include "route/ParallaxMulti.h"
#include "route/SpikeSpawnersManager.h"
#include "route/StageManager.h"
#include "route/StagePooler.h"
#include "run/LevelManager.h"
#include "scenes/main/GroundKit.h"
#include "scenes/main/LineLayout.h"
#include "scenes/main/LineParts.h"
#include "player/PowerUps.h"

namespace scenes::line {

namespace {

// The viaduct running on beyond the panels, and the land under and around everything.
void BuildFarScenery() {
    auto far = Shared("Line/Far", [] {
        Pieces p;
        const float x0 = 120, x1 = 700;
        p.Box({(x0 + x1) / 2, -0.62f, 0}, {x1 - x0, 1.2f, 2 * kDeckHalfWidth - 0.1f}, Rgb(196, 192, 182));
        for (float side : {-1.0f, 1.0f}) p.Box({(x0 + x1) / 2, 0.5f, side * (kWallZ + 0.05f)}, {x1 - x0, 1.0f, 0.3f}, Rgb(234, 233, 226));
        for (int lane = 1; lane <= 5; ++lane) p.Box({(x0 + x1) / 2, 0.02f, LaneX(lane)}, {x1 - x0, 0.06f, 2.4f}, Rgb(116, 116, 120));
        p.Box({300, kGroundY - 0.75f, 0}, {1400, 1, 1400}, Rgb(112, 138, 92));
        // Low hills on the horizon all round.
        Dice d(9);
        for (float z = -420; z <= 420; z += d.Range(40, 70))
            p.Sphere({d.Range(560, 640), kGroundY - 8, z}, {d.Range(90, 150), d.Range(40, 80), d.Range(60, 100)},
                     Vary(Rgb(118, 146, 132), static_cast<int>(z), 0.06f), 10);
        return p.Build("Far scenery");
    });
    MeshObject("FarScenery", nullptr, far)->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
}

// A few flat clouds drifting slowly towards the runner, for ever.
GameObject* BuildClouds() {
    auto mesh = Shared("Line/Clouds", [] {
        Pieces p;
        Dice d(5);
        for (int i = 0; i < 9; ++i) {
            const Vec3 at{static_cast<float>(i) * 90 + d.Range(0, 40), d.Range(70, 110), d.Range(-160, 160)};
            for (int k = 0; k < 4; ++k)
                p.Sphere(at + Vec3{d.Range(-14, 14), d.Range(-2, 2), d.Range(-8, 8)}, {d.Range(30, 50), d.Range(6, 10), d.Range(20, 32)},
                         Rgb(252, 252, 255), 8);
        }
        return p.Build("Clouds");
    });
    GameObject* g = MeshObject("Clouds", nullptr, mesh, {ShadowFreeMaterial()});
    g->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    return g;
}

}  // namespace

void BuildLine(Trevik::Kelvor::LevelManager& lm) {
    RegisterLineTemplates();
    engine::Engine::RegisterTemplate("Line/Clouds", [] {
        GameObject* clouds = BuildClouds();
        auto* drift = clouds->AddComponent<Trevik::Kelvor::Parallax>();
        drift->ParallaxSpeed = 0.4f;
        drift->BoundsSource = engine::BoundsSource::Renderer;
        drift->CloneTemplate = "Line/Clouds";
        return clouds;
    });
    // Patterns stay in use from the spawner to well behind the runner.
    lm.RecycleBounds = engine::Bounds({70, 0, 0}, {300, 100, 100});

    // What the runner runs and lands on: the panels move, the floor stays.
    GameObject* floor = GameObject::Create("TrackFloor");
    floor->layer = engine::LayerMask::Ground;
    floor->AddComponent<engine::BoxCollider>(Vec3{400, 1, 2 * kDeckHalfWidth}, Vec3{100, -0.5f, 0});

    GameObject* recycle = GameObject::Create("RecyclePosition");
    recycle->transform().localPosition = {kRecycleX, 0, 0};

    // The template panel: it drives the track and is itself never shown.
    GameObject* base = GameObject::Instantiate("TrackPanel");
    base->name = "StageBase";
    base->transform().localPosition = {kPanelStartX, 0, 0};
    for (Transform* child : base->transform().children()) child->gameObject().SetActive(false);
    auto* track = base->AddComponent<StageManager>();
    track->baseStage = base;
    track->baseStageTemplate = "TrackPanel";
    track->RecyclePositionObj = recycle;
    track->preInstantiate = 2;
    track->isPanelDelay = false;
    auto* engineOfTrack = base->AddComponent<Trevik::Kelvor::ParallaxMulti>();
    engineOfTrack->ParallaxSpeed = 10;
    engineOfTrack->ParallaxDirection = Trevik::Kelvor::PossibleDirections::Left;
    engineOfTrack->BoundsSource = engine::BoundsSource::Collider;

    GameObject* spawner = GameObject::Create("Spawner");
    spawner->transform().localPosition = {kSpawnerX, 0, 0};
    auto* pool = spawner->AddComponent<StagePooler>();
    pool->PoolStoreList = PatternPoolStores();
    pool->withPowerUps = Trevik::Kelvor::PowerUps::Enabled();
    auto* spawn = spawner->AddComponent<Trevik::Kelvor::DistanceSpawnerEx>();
    // Patterns are built across their lanes along their own x: a quarter turn lays them across the track.
    spawn->MinimumRotation = spawn->MaximumRotation = {0, 90, 0};
    spawn->MinimumGap = {28, 0, 0};
    spawn->MaximumGap = {32, 0, 0};

    GameObject* patternSwitch = TriggerBox("PatternSwitch", nullptr, {}, {4, 2, 4});
    patternSwitch->transform().localPosition = {kSpawnerX, kSwitchY, 0};
    patternSwitch->AddComponent<SpikeSpawnersManager>()->spawner = spawner;

    BuildFarScenery();
    GameObject::Instantiate("Line/Clouds");

    // The route gauge measures a stretch in panels of this track.
    if (auto* hud = GameObject::FindObjectOfType<Trevik::Kelvor::GUIManager>(true)) hud->PanelWidth = kPanelLength;
}

}  // namespace scenes::line
