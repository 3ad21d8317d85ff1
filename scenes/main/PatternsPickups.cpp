// The pickup patterns: lines, rows, an arrow and a box of spinning coins, the pulsing star, and the switch
// that opens the crossing barrier linked to it.
#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "route/ReactivateOnSpawn.h"
#include "route/ResetOnSpawn.h"
#include "scenes/main/HazardKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"
#include "scenes/main/Pulse.h"
#include "scenes/main/Spin.h"

namespace scenes::line {

namespace {

constexpr float kCoinY = 0.95f;
// The gap between coins along the track. It is wider than a coin's trigger, 1.2 across, so
// neighbours in a row do not overlap.
constexpr float kCoinStep = 2.2f;

std::shared_ptr<engine::Mesh> CoinMesh() {
    return Shared("Line/Coin", [] {
        Pieces p;
        // Turns the cylinders' axis from y to z, so the coin stands on its edge with its face
        // along the track. The inner disc is thicker than the rim, 0.18 against 0.14, and the bar
        // thicker still at 0.2, so each shows on both faces.
        const Quat upright = Quat::Euler(90, 0, 0);
        p.Cylinder({}, 0.48f, 0.14f, Rgb(214, 150, 20), upright, 18);
        p.Cylinder({}, 0.36f, 0.18f, Rgb(255, 214, 60), upright, 18);
        p.Box({0, 0, 0}, {0.12f, 0.4f, 0.2f}, Rgb(255, 240, 150));
        return p.Build("Coin");
    });
}

std::shared_ptr<engine::Mesh> StarMesh() {
    return Shared("Line/Star", [] { return RidgedStar("Star", 0.95f, 0.42f, 0.22f, Rgb(255, 226, 60), Rgb(255, 190, 40)); });
}

// Here lane is an x position and not a lane number, so callers pass LaneX(lane). The trigger
// radius of 0.6 is larger than the coin's 0.48, which makes near misses count. ReactivateOnSpawn
// brings a collected coin back when the pattern is used again.
void Coin(GameObject* root, float lane, float z, float y = kCoinY) {
    GameObject* c = MeshObject("Coin", &root->transform(), CoinMesh(), {PickupMaterial()}, {lane, y, z});
    c->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    c->AddComponent<engine::SphereCollider>(0.6f)->isTrigger = true;
    c->AddComponent<Trevik::Kelvor::ReactivateOnSpawn>();
    scenes::AddCoin(*c);
    auto* spin = c->AddComponent<Spin>();
    spin->degreesPerSecond = 200;
}

// A row of `count` coins along the track in one lane, centred on z.
void CoinRow(GameObject* root, int lane, float z, int count, float y = kCoinY) {
    for (int i = 0; i < count; ++i)
        Coin(root, LaneX(lane), z + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kCoinStep, y);
}

GameObject* Coin1() {
    GameObject* root = PatternRoot("Pattern_coin1", {3, 2, 14});
    CoinRow(root, 3, 0, 6);
    return root;
}

GameObject* Coin3() {
    GameObject* root = PatternRoot("Pattern_coin3", {9, 2, 12});
    for (int lane : {2, 3, 4}) CoinRow(root, lane, 0, 5);
    return root;
}

GameObject* CoinArrow() {
    GameObject* root = PatternRoot("MPattern_coin_arrow", {9, 2, 16});
    // The shaft, at z -6.6 to 2.2 in the middle lane. The side coins at 0.2 and 2.4 form the barbs
    // and the one at 5.6 the tip.
    CoinRow(root, 3, -2.2f, 5);
    for (int lane : {2, 4}) {
        Coin(root, LaneX(lane), 2.4f);
        Coin(root, LaneX(lane), 0.2f);
    }
    Coin(root, LaneX(3), 5.6f);
    return root;
}

GameObject* CoinLine() {
    GameObject* root = PatternRoot("MPattern_coin_line", {9, 2, 30});
    // A staircase across the three lanes.
    int i = 0;
    for (int lane : {2, 3, 4})
        for (int k = 0; k < 4; ++k, ++i) Coin(root, LaneX(lane), -13.2f + static_cast<float>(i) * kCoinStep);
    return root;
}

GameObject* CoinBox() {
    GameObject* root = PatternRoot("MPattern_coin_box", {9, 4, 10});
    for (int lane : {2, 3, 4}) {
        CoinRow(root, lane, 0, 4);
        // The upper pair, at z -1.1 and 1.1, sits above the middle two of the four coins below.
        CoinRow(root, lane, 0, 2, 2.8f);
    }
    return root;
}

GameObject* Star() {
    GameObject* root = PatternRoot("Pattern_star", {3, 3, 8});
    GameObject* star = MeshObject("Star", &root->transform(), StarMesh(), {GlowMaterial()}, {LaneX(3), 1.5f, 0});
    star->AddComponent<engine::SphereCollider>(0.9f)->isTrigger = true;
    star->AddComponent<Trevik::Kelvor::ReactivateOnSpawn>();
    scenes::AddStar(*star);
    star->AddComponent<Spin>()->degreesPerSecond = 120;
    star->AddComponent<Pulse>();
    for (int lane : {2, 4}) Coin(root, LaneX(lane), 0);
    return root;
}

std::shared_ptr<engine::Mesh> BarrierMesh() {
    return Shared("Line/Barrier", [] {
        Pieces p;
        const float width = 3 * kLaneWidth + 1.4f;
        for (float x : {-width / 2, width / 2}) {
            p.Cylinder({x, 1.3f, 0}, 0.16f, 2.6f, Rgb(236, 236, 232));
            p.Box({x, 2.2f, -0.25f}, {1.1f, 0.5f, 0.2f}, Rgb(30, 30, 34));
            for (float dx : {-0.27f, 0.27f}) p.Sphere({x + dx, 2.2f, -0.37f}, {0.34f, 0.34f, 0.1f}, Rgb(240, 40, 30), 8);
        }
        int i = 0;
        // Boards of 0.8 are laid until one would start at the far post. The 0.01 keeps rounding
        // from adding a board there when the width is a whole number of boards; otherwise the last
        // one may reach a little past the post.
        for (float x = -width / 2; x < width / 2 - 0.01f; x += 0.8f, ++i)
            p.Box({x + 0.4f, 1.15f, 0}, {0.8f, 0.28f, 0.12f}, i % 2 ? Rgb(24, 24, 26) : Rgb(250, 206, 30));
        return p.Build("Crossing barrier");
    });
}

GameObject* Switch() {
    GameObject* root = PatternRoot("Pattern_switch", {12, 3, 18});
    // The switch on the track: a plate with its lit button; picking it opens the barrier further on.
    GameObject* sw = MeshObject("Switch", &root->transform(), Shared("Line/Switch", [] {
        Pieces p;
        p.Cylinder({0, 0.08f, 0}, 0.9f, 0.16f, Rgb(90, 94, 100), Quat::Identity(), 16);
        p.Cylinder({0, 0.2f, 0}, 0.7f, 0.1f, Rgb(250, 210, 40), Quat::Identity(), 16);
        return p.Build("Switch plate");
    }), {}, {LaneX(3), 0, -6});
    sw->AddComponent<engine::SphereCollider>(1.0f, Vec3{0, 0.6f, 0})->isTrigger = true;
    sw->AddComponent<Trevik::Kelvor::ResetOnSpawn>();
    GameObject* button = MeshObject("Button On", &sw->transform(), Shared("Line/SwitchButton", [] {
        Pieces p;
        p.Sphere({0, 0.3f, 0}, {0.9f, 0.6f, 0.9f}, Rgb(255, 60, 40), 12);
        return p.Build("Switch button");
    }), {GlowMaterial()});
    button->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // Stands 12 beyond the switch, the distance the player has to reach it first. The name has no
    // lane prefix, so Hazard gives it ReactivateOnSpawn and an opened barrier is closed again on
    // the next spawn. Its trigger is 0.4 narrower than the mesh between the posts.
    GameObject* barrier = Hazard("Barrier", &root->transform(), BarrierMesh(), {0, 0, 6}, {0, 1.15f, 0},
                                 {3 * kLaneWidth + 1, 1.2f, 0.6f});
    // Comes last because it links the switch to the barrier, which must exist by then. Both belong
    // to the same root, so each copy of the pattern has its own pair.
    scenes::AddSwitch(*sw, barrier);
    return root;
}

}  // namespace

// These names must match the entries in PatternPoolStores, which lists the copies to preload by
// the same strings.
void RegisterPickupTemplates() {
    engine::Engine::RegisterTemplate("Pattern_coin1", Coin1);
    engine::Engine::RegisterTemplate("Pattern_coin3", Coin3);
    engine::Engine::RegisterTemplate("MPattern_coin_arrow", CoinArrow);
    engine::Engine::RegisterTemplate("MPattern_coin_line", CoinLine);
    engine::Engine::RegisterTemplate("MPattern_coin_box", CoinBox);
    engine::Engine::RegisterTemplate("Pattern_star", Star);
    engine::Engine::RegisterTemplate("Pattern_switch", Switch);
}

}  // namespace scenes::line
