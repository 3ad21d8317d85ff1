// The line in the main scene: the track made of three recycled panels, the spawner with its stage pool ahead
// of the runner, the pattern switch above it, the recycle line behind, the floor the runner runs on, and the
// far scenery the panels run into, with drifting clouds.
#include "engine/physics/BoxCollider.h"
#include "hud/GUIManager.h"
#include "route/DistanceSpawnerEx.h"
#include "route/Parallax.h"
#include "route/ParallaxMulti.h"
#include "route/SpikeSpawnersManager.h"
#include "route/StageManager.h"
#include "route/StagePooler.h"
#include "run/LevelManager.h"
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"
#include "player/PowerUps.h"

namespace scenes::line {

void BuildLine(Trevik::Kelvor::LevelManager& lm) {
    RegisterLineTemplates();
    // The clouds drift slowly towards the runner, for ever.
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
