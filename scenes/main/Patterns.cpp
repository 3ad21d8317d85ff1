// What every pattern template shares, the registration of all of them, and the pool's preloads.
#include "engine/physics/BoxCollider.h"
#include "route/MovingObject.h"
#include "route/OutOfBoundsRecycle.h"
#include "player/KillsPlayerOnTouch.h"
#include "route/PoolableObject.h"
#include "route/ReactivateOnSpawn.h"
#include "scenes/main/PatternsPowerUps.h"
#include "scenes/main/HazardKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"

namespace scenes::line {

GameObject* PatternRoot(const char* name, Vec3 extent, float speed) {
    GameObject* root = GameObject::Create(name);
    // The extent: read for the pattern's size and recycling, never part of the physics.
    auto* box = root->AddComponent<engine::BoxCollider>(extent, Vec3{0, extent.y / 2, 0});
    box->isTrigger = true;
    box->SetEnabled(false);
    auto* poolable = root->AddComponent<Trevik::Tools::PoolableObject>();
    // A pattern handed out again must not go on blinking from its last run.
    poolable->OnSpawnComplete.Add(
        [](Trevik::Tools::PoolableObject& p) { Trevik::Kelvor::KillsPlayerOnTouch::ResetBlinksOf(p.gameObject()); });
    root->AddComponent<Trevik::Kelvor::MovingObject>()->Speed = speed;
    root->AddComponent<Trevik::Kelvor::OutOfBoundsRecycle>()->DestroyDistanceBehindBounds = 5;
    return root;
}

void RandomLanes(GameObject* root, int minCount, int maxCount) {
    auto* poolable = root->GetComponent<Trevik::Tools::PoolableObject>();
    poolable->IsRandomizeLane = true;
    poolable->minCount = minCount;
    poolable->maxCount = maxCount;
}

GameObject* Hazard(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh, Vec3 position,
                   Vec3 triggerCenter, Vec3 triggerSize, Quat rotation) {
    GameObject* g = MeshObject(name, parent, std::move(mesh), {}, position, rotation);
    g->tag = "Enemy";
    g->AddComponent<engine::BoxCollider>(triggerSize, triggerCenter)->isTrigger = true;
    scenes::AddObstacle(*g);
    // A part hit in one run must stand again when its copy is handed out next; the pool's lane choice brings
    // back the lane parts, the spawner everything else that asks for it.
    const std::string_view n = name;
    const bool lanePart = n.rfind("GRP1-", 0) == 0 || n.rfind("FEN1-", 0) == 0 || n.rfind("DOOR1-", 0) == 0;
    if (!lanePart && parent && parent->gameObject().GetComponent<Trevik::Tools::PoolableObject>())
        g->AddComponent<Trevik::Kelvor::ReactivateOnSpawn>();
    return g;
}

void LaneGroups(GameObject* root, std::initializer_list<int> lanes, std::shared_ptr<engine::Mesh> mesh, float z,
                Vec3 triggerCenter, Vec3 triggerSize) {
    for (int lane : lanes) {
        const std::string name = "GRP1-" + std::to_string(lane);
        Hazard(name.c_str(), &root->transform(), mesh, {LaneX(lane), 0, z}, triggerCenter, triggerSize);
    }
}

void RegisterLineTemplates() {
    engine::Engine::RegisterTemplate("TrackPanel", [] { return BuildTrackPanel(); });
    RegisterPickupTemplates();
    RegisterPowerUpTemplates();
    RegisterTrainTemplates();
    RegisterPatternTemplates();
}

std::vector<PoolStore> PatternPoolStores() {
    // Enough copies of each for the most of it that can be on the track at once: about ten patterns fit
    // between the spawner and the recycle line, the frequent ones are preloaded for all of them.
    return {
        {"Pattern_coin1", 10},         {"Pattern_coin3", 6},         {"MPattern_coin_arrow", 5},
        {"MPattern_coin_line", 5},     {"MPattern_coin_box", 6},     {"Pattern_star", 5},
        {"MPattern_kurumadome", 10},   {"MPattern_kurumadome_m3", 10}, {"Pattern_crene_single", 7},
        {"Pattern_crene_crazy", 4},    {"Pattern_crene", 4},         {"Pattern_N700A", 7},
        {"Pattern_N700A_Rush", 7},     {"Pattern_storm_one", 5},     {"Pattern_switch", 5},
        {"Pattern_trafficpot", 7},     {"Pattern_tree", 6},          {"Pattern_Garakuta", 9},
        {"Pattern_Maze", 5},           {"Pattern_Maze2", 5},         {"Pattern_iwa", 8},
        {"Pattern_kamotsu", 7},        {"Pattern_kamotsu2", 5},      {"Pattern_water", 7},
        {"Pattern_hut", 5},            {"Pattern_RollingRock", 7},   {"Pattern_treeSugi", 10},
        {"Pattern_trap", 7},           {"Pattern_tree3", 10},
        {"Pattern_magnet", 5},         {"Pattern_multiplier", 5},
    };
}

}  // namespace scenes::line
