// The obstacle patterns: buffer stops, cranes with hanging loads, storms, traffic cones, trees, junk piles,
// fence mazes, rocks, water spouts, huts, rolling rocks, cedars and traps. Lane groups ("GRP1-"), fence
// pieces ("FEN1-") and doors ("DOOR1-") are what the pool shows and hides.
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "scenes/main/HazardKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"
#include "scenes/main/Spin.h"

namespace scenes::line {

namespace {

// These colour the standard look only. scenes::palette has a kOrange of its own with another
// value, (230, 159, 0) against (250, 120, 24) here, so the plain name in this namespace gives the
// standard orange.
const Color kHazardYellow = Rgb(252, 204, 28);
const Color kHazardBlack = Rgb(26, 26, 28);
const Color kHazardRed = Rgb(224, 46, 36);
const Color kOrange = Rgb(250, 120, 24);

std::shared_ptr<engine::Mesh> BufferStop() {
    return Shared("Line/Obstacle/Kurumadome", [] {
        Pieces p;
        for (float x : {-1.0f, 1.0f}) {
            p.Box({x, 0.65f, 0.3f}, {0.22f, 1.3f, 0.22f}, kHazardRed);
            p.Box({x, 0.45f, -0.25f}, {0.2f, 0.2f, 1.3f}, kHazardRed, Quat::Euler(-35, 0, 0));
        }
        int i = 0;
        // Lays five boards, each 0.52 wide, from -1.3 to 1.3, starting and ending in yellow. The
        // limit is 1.29 and not 1.3 because x grows by repeated float additions: a sum a hair
        // below 1.3 would otherwise add a sixth board past the end.
        for (float x = -1.3f; x < 1.29f; x += 0.52f, ++i)
            p.Box({x + 0.26f, 1.0f, 0.05f}, {0.52f, 0.5f, 0.3f}, i % 2 ? kHazardBlack : kHazardYellow);
        p.Sphere({0, 1.45f, 0.05f}, {0.34f, 0.34f, 0.34f}, kHazardRed, 8);
        return p.Build("Buffer stop");
    });
}

std::shared_ptr<engine::Mesh> Cones() {
    return Shared("Line/Obstacle/Cones", [] {
        Pieces p;
        // The three cones stand at z -0.5, 0.4 and 1.1, so the group is not centred on its origin.
        // The trigger given for it at registration is therefore centred at z 0.3, halfway between
        // the first and the last; move a cone and that trigger must follow.
        for (Vec3 at : {Vec3{-0.75f, 0, -0.5f}, Vec3{0.7f, 0, 0.4f}, Vec3{-0.1f, 0, 1.1f}}) {
            p.Box(at + Vec3{0, 0.05f, 0}, {0.8f, 0.1f, 0.8f}, kHazardBlack);
            p.Cone(at + Vec3{0, 0.65f, 0}, 0.36f, 1.1f, kOrange, 10);
            // The white band has to be wider than the cone at its height. The cone runs from y 0.1
            // to 1.2 with a base radius of 0.36, so at y 0.7 it is about 0.16 thick, and 0.23
            // stands clear of it.
            p.Cylinder(at + Vec3{0, 0.7f, 0}, 0.23f, 0.16f, Rgb(250, 250, 250), Quat::Identity(), 10);
        }
        return p.Build("Traffic cones");
    });
}

std::shared_ptr<engine::Mesh> TrackTree() {
    return Shared("Line/Obstacle/Tree", [] {
        Pieces p;
        // A maple in autumn red with a yellow warning collar: a hazard, not one of the green trees beside the line.
        p.Cylinder({0, 0.9f, 0}, 0.28f, 1.8f, Rgb(120, 84, 52), Quat::Identity(), 8);
        // The collar has a radius of 0.34 against the trunk's 0.28. At an equal or smaller radius
        // it would vanish inside the trunk.
        p.Cylinder({0, 1.0f, 0}, 0.34f, 0.36f, Rgb(252, 206, 36), Quat::Identity(), 8);
        p.Sphere({0, 2.5f, 0}, {2.6f, 2.2f, 2.6f}, Rgb(214, 62, 30), 10);
        p.Sphere({0.4f, 3.2f, 0.3f}, {1.6f, 1.4f, 1.6f}, Rgb(244, 136, 32), 8);
        p.Box({0, 0.15f, 0}, {1.2f, 0.3f, 1.2f}, Rgb(150, 104, 60));
        return p.Build("Tree on the track");
    });
}

std::shared_ptr<engine::Mesh> JunkPile() {
    return Shared("Line/Obstacle/Garakuta", [] {
        Pieces p;
        p.Box({-0.5f, 0.5f, 0}, {1.1f, 1.0f, 1.1f}, Rgb(170, 120, 70), Quat::Euler(0, 12, 0));
        p.Box({0.45f, 0.35f, 0.4f}, {0.9f, 0.7f, 0.8f}, Rgb(150, 100, 60), Quat::Euler(0, -20, 0));
        p.Box({-0.2f, 1.35f, 0.1f}, {0.8f, 0.7f, 0.8f}, Rgb(190, 140, 80), Quat::Euler(0, 35, 8));
        p.Cylinder({0.7f, 0.55f, -0.5f}, 0.38f, 1.1f, Rgb(40, 110, 190), Quat::Identity(), 10);
        p.Cylinder({0.9f, 0.2f, 0.7f}, 0.5f, 0.35f, Rgb(34, 34, 36), Quat::Identity(), 12);
        p.Cylinder({0.9f, 0.55f, 0.7f}, 0.5f, 0.3f, Rgb(40, 40, 42), Quat::Identity(), 12);
        p.Box({-0.9f, 0.25f, -0.7f}, {0.5f, 0.5f, 0.5f}, Rgb(220, 60, 40), Quat::Euler(0, 40, 0));
        return p.Build("Junk pile");
    });
}

std::shared_ptr<engine::Mesh> Fence() {
    return Shared("Line/Obstacle/Fence", [] {
        Pieces p;
        for (float x : {-1.35f, 1.35f}) p.Box({x, 0.6f, 0}, {0.16f, 1.2f, 0.16f}, Rgb(60, 130, 70));
        for (float y : {0.4f, 0.85f}) p.Box({0, y, 0}, {2.8f, 0.22f, 0.08f}, Rgb(245, 245, 240));
        // Five pickets, at x -1, -0.5, 0, 0.5 and 1. The limit lies between the last picket and
        // the next step, so a small rounding error cannot drop or add one.
        for (float x = -1.0f; x < 1.1f; x += 0.5f) p.Box({x, 0.62f, 0.05f}, {0.05f, 0.9f, 0.04f}, Rgb(60, 130, 70));
        return p.Build("Fence");
    });
}

// The way through a maze: a bright gate frame over the open lane.
std::shared_ptr<engine::Mesh> DoorFrame() {
    return Shared("Line/Obstacle/Door", [] {
        Pieces p;
        for (float x : {-1.45f, 1.45f}) p.Cylinder({x, 1.8f, 0}, 0.15f, 3.6f, Rgb(226, 60, 40));
        p.Box({0, 3.65f, 0}, {3.6f, 0.3f, 0.3f}, Rgb(226, 60, 40));
        p.Box({0, 3.95f, 0}, {4.0f, 0.2f, 0.4f}, Rgb(40, 40, 44));
        return p.Build("Maze door");
    });
}

std::shared_ptr<engine::Mesh> Wall() {
    return Shared("Line/Obstacle/Wall", [] {
        Pieces p;
        p.Box({0, 0.6f, 0}, {2.9f, 1.2f, 0.5f}, Rgb(190, 176, 150));
        p.Box({0, 1.25f, 0}, {3.0f, 0.12f, 0.6f}, Rgb(120, 100, 80));
        return p.Build("Maze wall");
    });
}

// Any variant other than 0 gives the browner stone. The variant is part of the shared name, so the
// two colourings do not stand in for each other.
std::shared_ptr<engine::Mesh> Rock(int variant) {
    return Shared("Line/Obstacle/Rock" + std::to_string(variant), [=] {
        Pieces p;
        const Color c = variant ? Rgb(128, 116, 104) : Rgb(112, 108, 104);
        p.Sphere({0, 0.75f, 0}, {2.2f, 1.6f, 2.0f}, c, 7);
        p.Sphere({0.6f, 0.5f, 0.5f}, {1.2f, 1.0f, 1.1f}, Shade(c, -0.1f), 6);
        p.Sphere({-0.5f, 1.3f, -0.2f}, {1.1f, 0.9f, 1.0f}, Shade(c, 0.1f), 6);
        return p.Build("Rock");
    });
}

std::shared_ptr<engine::Mesh> Boulder() {
    return Shared("Line/Obstacle/Boulder", [] {
        Pieces p;
        // Centred on its own origin, unlike the meshes that stand on y 0, because RollingRock
        // spins it about that point. Its size of 2.6 is why the ball is placed 1.3 above the
        // ground.
        p.Sphere({}, {2.6f, 2.6f, 2.6f}, Rgb(140, 118, 96), 9);
        p.Sphere({0.7f, 0.5f, 0.4f}, {1.1f, 1.1f, 1.1f}, Rgb(120, 100, 84), 6);
        p.Sphere({-0.6f, -0.4f, -0.6f}, {1.0f, 1.0f, 1.0f}, Rgb(160, 136, 110), 6);
        return p.Build("Boulder");
    });
}

std::shared_ptr<engine::Mesh> Hut() {
    return Shared("Line/Obstacle/Hut", [] {
        Pieces p;
        p.Box({0, 1.0f, 0}, {2.6f, 2.0f, 2.6f}, Rgb(150, 100, 62));
        // Four planks, at y 0.25, 0.7, 1.15 and 1.6; the next would be at 2.05, above the wall.
        // They sit at z -1.32, just outside the wall face at -1.3, so that they show. Door and
        // window are set out from the same face for the same reason.
        for (float y = 0.25f; y < 2; y += 0.45f) p.Box({0, y, -1.32f}, {2.62f, 0.08f, 0.05f}, Rgb(110, 72, 44));
        p.Gable({0, 2.0f, 0}, {3.2f, 1.4f, 3.4f}, Rgb(160, 54, 40), Quat::Euler(0, 90, 0));
        p.Box({0.5f, 0.75f, -1.31f}, {0.7f, 1.5f, 0.05f}, Rgb(70, 46, 30));
        p.Box({-0.6f, 1.2f, -1.31f}, {0.6f, 0.5f, 0.05f}, Rgb(255, 220, 140));
        return p.Build("Hut");
    });
}

std::shared_ptr<engine::Mesh> Sugi() {
    return Shared("Line/Obstacle/Sugi", [] {
        Pieces p;
        // A withered cedar, rust red, with the same yellow collar as the maple: the forest beside it stays green.
        p.Cylinder({0, 0.9f, 0}, 0.3f, 1.8f, Rgb(110, 70, 44), Quat::Identity(), 8);
        p.Cylinder({0, 1.0f, 0}, 0.36f, 0.36f, Rgb(252, 206, 36), Quat::Identity(), 8);
        // The two cones overlap so that the crown has no gap: the lower reaches from y 1.3 to 5.9,
        // the upper from 4.1 to 6.7.
        p.Cone({0, 3.6f, 0}, 1.3f, 4.6f, Rgb(178, 66, 28), 10);
        p.Cone({0, 5.4f, 0}, 0.9f, 2.6f, Rgb(212, 98, 36), 10);
        return p.Build("Cedar on the track");
    });
}

std::shared_ptr<engine::Mesh> Trap() {
    return Shared("Line/Obstacle/Trap", [] {
        Pieces p;
        p.Box({0, 0.08f, 0}, {2.6f, 0.16f, 1.4f}, Rgb(60, 60, 64));
        int i = 0;
        // Seven columns from x -1.2 to 1.2, each with one edge piece and two spikes. The edge
        // starts and ends in red. The limit of 1.21 leaves room for rounding, so the last column
        // at about 1.2 is not lost.
        for (float x = -1.2f; x < 1.21f; x += 0.4f, ++i) {
            p.Box({x, 0.17f, 0.62f}, {0.4f, 0.04f, 0.16f}, i % 2 ? kHazardBlack : kHazardRed);
            for (float z : {-0.35f, 0.15f}) p.Cone({x, 0.45f, z}, 0.13f, 0.55f, Rgb(210, 214, 222), 6);
        }
        return p.Build("Spike trap");
    });
}

std::shared_ptr<engine::Mesh> Storm() {
    return Shared("Line/Obstacle/Storm", [] {
        Pieces p;
        for (int i = 0; i < 7; ++i) {
            // Each ring is higher and wider than the one below: ring 0 lies at y 0.5 with radius
            // 0.45, ring 6 at y 7.1 with radius 2.13. The sine shifts them sideways by at most
            // 0.25, which keeps the funnel from looking like a plain cone.
            const float y = 0.5f + static_cast<float>(i) * 1.1f, r = 0.45f + static_cast<float>(i) * 0.28f;
            p.Cylinder({std::sin(static_cast<float>(i)) * 0.25f, y, 0}, r, 1.0f, Vary(Rgb(120, 124, 140), i, 0.12f),
                       Quat::Euler(0, static_cast<float>(i) * 25, 4), 8);
        }
        p.Sphere({0, 8.6f, 0}, {5.5f, 2.2f, 4.5f}, Rgb(80, 84, 100), 10);
        p.Box({0.6f, 5.6f, 0}, {0.18f, 2.4f, 0.18f}, Rgb(255, 246, 140), Quat::Euler(0, 0, 18));
        return p.Build("Storm");
    });
}

std::shared_ptr<engine::Mesh> Spout() {
    return Shared("Line/Obstacle/Spout", [] {
        Pieces p;
        p.Cylinder({0, 1.6f, 0}, 0.75f, 3.2f, Rgb(120, 190, 240), Quat::Identity(), 12);
        p.Sphere({0, 3.3f, 0}, {2.0f, 0.9f, 2.0f}, Rgb(230, 246, 255), 10);
        p.Cylinder({0, 0.1f, 0}, 1.4f, 0.2f, Rgb(200, 236, 255), Quat::Identity(), 14);
        return p.Build("Water spout");
    });
}

// A crane standing beside the track, its jib over the lanes.
std::shared_ptr<engine::Mesh> CraneTower(float reach) {
    // The name carries the reach cut to a whole number, so two reaches such as 20.2 and 20.8 would
    // ask for the same mesh. Keep them whole, as the callers here do with 20.
    return Shared("Line/Obstacle/Crane" + std::to_string(static_cast<int>(reach)), [=] {
        Pieces p;
        const Color yellow = Rgb(246, 190, 30), dark = Rgb(50, 50, 54);
        const float x = 11;
        for (float dx : {-0.6f, 0.6f})
            for (float dz : {-0.6f, 0.6f}) p.Box({x + dx, 6, dz}, {0.18f, 12, 0.18f}, yellow);
        // Eight braces between y 1 and 11.5, inside the legs, which end at y 12.
        for (float y = 1; y < 12; y += 1.5f) p.Box({x, y, 0}, {1.3f, 0.12f, 1.3f}, yellow, Quat::Euler(0, 45, 0));
        p.Box({x, 12.5f, 0}, {2, 1.2f, 2}, Rgb(230, 230, 226));
        // The jib is reach + 4 long and runs past the tower on both sides. With a reach of 20 it
        // is centred at x 2 and goes from -10 to 14, over the track and out to the dark block
        // behind the tower at x 14.
        p.Box({x - reach / 2 + 1, 13.3f, 0}, {reach + 4, 0.6f, 0.8f}, yellow);
        p.Box({x + 3, 13, 0}, {2, 1.4f, 1.2f}, dark);
        return p.Build("Crane");
    });
}

std::shared_ptr<engine::Mesh> Load(float width) {
    // The name holds the width in tenths, cut to a whole number, so widths within the same tenth
    // share a mesh. The widths in use, 2.6 and 5.6, stay apart.
    return Shared("Line/Obstacle/Load" + std::to_string(static_cast<int>(width * 10)), [=] {
        Pieces p;
        // A steel girder on its cable, hanging at the height of the runner.
        p.Box({0, 0.9f, 0}, {width, 0.7f, 0.9f}, kOrange);
        p.Box({0, 0.9f, 0}, {width + 0.1f, 0.2f, 0.3f}, Rgb(180, 70, 20));
        // The cable runs from y 1.2, inside the girder, to 13.4, inside the jib of CraneTower,
        // which spans y 13.0 to 13.6. Change the height of one and the other must follow, or the
        // load hangs free.
        p.Box({0, 7.3f, 0}, {0.05f, 12.2f, 0.05f}, kHazardBlack);
        p.Box({0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, Rgb(60, 60, 64));
        return p.Build("Crane load");
    });
}

// Builds a stop in every lane listed; the counts only go to the pool's lane choice. RandomLanes
// works on the PoolableObject that PatternRoot adds, so the root has to come from there.
GameObject* BufferStops(const char* name, std::initializer_list<int> lanes, int minCount, int maxCount) {
    GameObject* root = PatternRoot(name, {15, 2, 3});
    LaneGroups(root, lanes, BufferStop(), 0, {0, 0.8f, 0}, {2.6f, 1.6f, 1.2f});
    RandomLanes(root, minCount, maxCount);
    return root;
}

// Shared builder for patterns with the same hazard in all five lanes. The trigger is given apart
// from the mesh, so its size can differ from what is drawn. The callers here leave the speed at
// 10.
GameObject* LaneHazards(const char* name, std::shared_ptr<engine::Mesh> mesh, Vec3 extent, Vec3 triggerCenter,
                        Vec3 triggerSize, int minCount, int maxCount, float speed = 10) {
    GameObject* root = PatternRoot(name, extent, speed);
    LaneGroups(root, {1, 2, 3, 4, 5}, std::move(mesh), 0, triggerCenter, triggerSize);
    RandomLanes(root, minCount, maxCount);
    return root;
}

GameObject* CraneSingle() {
    GameObject* root = PatternRoot("Pattern_crene_single", {24, 14, 4});
    // The tower is a plain MeshObject with no trigger or Enemy tag, and its name has no lane
    // prefix, so only the loads can hit the player and only they take part in the lane choice.
    MeshObject("Crane", &root->transform(), CraneTower(20));
    LaneGroups(root, {2, 3, 4}, Load(2.6f), 0, {0, 0.9f, 0}, {2.6f, 0.9f, 0.9f});
    RandomLanes(root, 1, 3);
    return root;
}

GameObject* CraneCrazy() {
    GameObject* root = PatternRoot("Pattern_crene_crazy", {24, 14, 28});
    const int lanes[] = {2, 4, 3};
    for (int i = 0; i < 3; ++i) {
        const float z = -12 + static_cast<float>(i) * 12;
        // The middle crane is turned half round, which moves its tower from x 11 to x -11, so the
        // towers alternate sides. The load hangs from the root and not from the crane, so the turn
        // leaves its lane as it is.
        const Quat side = i % 2 ? Quat::Euler(0, 180, 0) : Quat::Identity();
        MeshObject("Crane", &root->transform(), CraneTower(20), {}, {0, 0, z}, side);
        // "Load" is not a lane name, so Hazard adds ReactivateOnSpawn, and a load that was hit
        // stands again on the next spawn. This holds only while the parent is the pattern root,
        // since Hazard looks for the PoolableObject there.
        Hazard("Load", &root->transform(), Load(2.6f), {LaneX(lanes[i]), 0, z}, {0, 0.9f, 0}, {2.6f, 0.9f, 0.9f});
    }
    return root;
}

GameObject* Crane() {
    GameObject* root = PatternRoot("Pattern_crene", {24, 14, 12});
    MeshObject("Crane", &root->transform(), CraneTower(20), {}, {0, 0, 0});
    // One wide girder set halfway between lanes 3 and 4, to block both with a single trigger.
    Hazard("Load", &root->transform(), Load(5.6f), {(LaneX(3) + LaneX(4)) / 2, 0, 0}, {0, 0.9f, 0}, {5.6f, 0.9f, 0.9f});
    Hazard("Load", &root->transform(), Load(2.6f), {LaneX(2), 0, 8}, {0, 0.9f, 0}, {2.6f, 0.9f, 0.9f});
    return root;
}

GameObject* Maze() {
    GameObject* root = PatternRoot("Pattern_Maze", {15, 4, 3});
    for (int lane = 1; lane <= 5; ++lane) {
        const std::string name = "FEN1-" + std::to_string(lane);
        Hazard(name.c_str(), &root->transform(), Fence(), {LaneX(lane), 0, 0}, {0, 0.6f, 0}, {2.8f, 1.2f, 0.4f});
    }
    // Made with MeshObject and not Hazard: the frame marks the way through, so it must have
    // neither a trigger nor the Enemy tag.
    MeshObject("DOOR1-1", &root->transform(), DoorFrame());
    RandomLanes(root, 5, 5);
    return root;
}

GameObject* Maze2() {
    GameObject* root = PatternRoot("Pattern_Maze2", {15, 4, 14});
    for (int lane = 1; lane <= 5; ++lane) {
        const std::string name = "FEN1-" + std::to_string(lane);
        Hazard(name.c_str(), &root->transform(), Fence(), {LaneX(lane), 0, -5}, {0, 0.6f, 0}, {2.8f, 1.2f, 0.4f});
    }
    MeshObject("DOOR1-1", &root->transform(), DoorFrame(), {}, {0, 0, -5});
    // The second row leaves the lanes on either side of the middle open.
    for (int lane : {1, 3, 5}) Hazard("Wall", &root->transform(), Wall(), {LaneX(lane), 0, 5}, {0, 0.6f, 0}, {2.9f, 1.2f, 0.6f});
    RandomLanes(root, 5, 5);
    return root;
}

GameObject* Rocks() {
    GameObject* root = PatternRoot("Pattern_iwa", {15, 2, 3});
    for (int lane = 1; lane <= 5; ++lane) {
        const std::string name = "GRP1-" + std::to_string(lane);
        // Odd lanes get variant 1 and stand 0.8 further along, even lanes variant 0 at z 0, so the
        // row looks uneven. The turn of 47 degrees per lane hides that the meshes repeat; the
        // trigger sits on the same object and turns with it.
        Hazard(name.c_str(), &root->transform(), Rock(lane % 2), {LaneX(lane), 0, (lane % 2) * 0.8f}, {0, 0.8f, 0},
               {2.2f, 1.6f, 2.0f}, Quat::Euler(0, static_cast<float>(lane) * 47, 0));
    }
    RandomLanes(root, 1, 3);
    return root;
}

GameObject* RollingRock() {
    GameObject* root = PatternRoot("Pattern_RollingRock", {15, 3, 3}, 16);
    for (int lane = 1; lane <= 5; ++lane) {
        const std::string name = "GRP1-" + std::to_string(lane);
        // Does by hand what Hazard does for a lane part, because the trigger and the mesh must be
        // on separate objects here. The group carries the tag, the trigger and the obstacle set-up
        // and does not turn; only the child ball spins. With both on one object the box would
        // tumble with the rock. A change to Hazard's set-up may be needed here too.
        GameObject* g = GameObject::Create(name, &root->transform());
        g->tag = "Enemy";
        g->transform().localPosition = {LaneX(lane), 0, 0};
        g->AddComponent<engine::BoxCollider>(Vec3{2.4f, 2.4f, 2.4f}, Vec3{0, 1.3f, 0})->isTrigger = true;
        scenes::AddObstacle(*g);
        GameObject* ball = MeshObject("Boulder", &g->transform(), Boulder(), {}, {0, 1.3f, 0});
        auto* spin = ball->AddComponent<Spin>();
        spin->axis = {1, 0, 0};
        spin->degreesPerSecond = -400;
    }
    RandomLanes(root, 1, 2);
    return root;
}

GameObject* Trees3() {
    GameObject* root = PatternRoot("Pattern_tree3", {9, 4, 20});
    const int lanes[] = {2, 3, 4};
    const float zs[] = {-8, 0, 8};
    for (int i = 0; i < 3; ++i)
        Hazard("Tree", &root->transform(), TrackTree(), {LaneX(lanes[i]), 0, zs[i]}, {0, 1.6f, 0}, {1.4f, 3.2f, 1.4f});
    return root;
}

}  // namespace

void RegisterPatternTemplates() {
    using engine::Engine;
    // The names tie this list to PatternPoolStores, which asks for its copies by the same strings.
    // A rename has to be made in both places and in the name given to PatternRoot.
    Engine::RegisterTemplate("MPattern_kurumadome", [] { return BufferStops("MPattern_kurumadome", {1, 2, 3, 4, 5}, 1, 4); });
    Engine::RegisterTemplate("MPattern_kurumadome_m3", [] { return BufferStops("MPattern_kurumadome_m3", {2, 3, 4}, 1, 2); });
    Engine::RegisterTemplate("Pattern_crene_single", CraneSingle);
    Engine::RegisterTemplate("Pattern_crene_crazy", CraneCrazy);
    Engine::RegisterTemplate("Pattern_crene", Crane);
    Engine::RegisterTemplate("Pattern_storm_one", [] {
        // The trigger covers only the foot of the funnel, 2.4 wide and up to y 4, and not the wide
        // rings and the cloud above it.
        GameObject* root = LaneHazards("Pattern_storm_one", Storm(), {15, 10, 5}, {0, 2, 0}, {2.4f, 4, 2.4f}, 1, 1);
        // At this point the root's children are just the five lane groups, so each storm turns
        // about its own lane. Anything else put under the root before this loop would spin as
        // well.
        for (engine::Transform* c : root->transform().children()) c->gameObject().AddComponent<Spin>()->degreesPerSecond = 260;
        return root;
    });
    Engine::RegisterTemplate("Pattern_trafficpot", [] {
        return LaneHazards("Pattern_trafficpot", Cones(), {15, 2, 3}, {0, 0.6f, 0.3f}, {2.2f, 1.2f, 2.2f}, 2, 4);
    });
    Engine::RegisterTemplate("Pattern_tree", [] {
        // The trigger is 1.4 wide while the crown is 2.6, so brushing the leaves from the next
        // lane is not a hit.
        return LaneHazards("Pattern_tree", TrackTree(), {15, 4, 3}, {0, 1.6f, 0}, {1.4f, 3.2f, 1.4f}, 1, 3);
    });
    Engine::RegisterTemplate("Pattern_Garakuta", [] {
        return LaneHazards("Pattern_Garakuta", JunkPile(), {15, 2, 3}, {0, 0.8f, 0}, {2.4f, 1.6f, 2.0f}, 2, 4);
    });
    Engine::RegisterTemplate("Pattern_Maze", Maze);
    Engine::RegisterTemplate("Pattern_Maze2", Maze2);
    Engine::RegisterTemplate("Pattern_iwa", Rocks);
    Engine::RegisterTemplate("Pattern_water", [] {
        // Only the column is deadly: the trigger reaches 0.8 to each side, the pool of water at
        // its foot 1.4.
        return LaneHazards("Pattern_water", Spout(), {15, 4, 3}, {0, 1.6f, 0}, {1.6f, 3.2f, 1.6f}, 2, 3);
    });
    Engine::RegisterTemplate("Pattern_hut", [] {
        return LaneHazards("Pattern_hut", Hut(), {15, 4, 4}, {0, 1.2f, 0}, {2.6f, 2.4f, 2.6f}, 1, 2);
    });
    Engine::RegisterTemplate("Pattern_RollingRock", RollingRock);
    Engine::RegisterTemplate("Pattern_treeSugi", [] {
        return LaneHazards("Pattern_treeSugi", Sugi(), {15, 7, 3}, {0, 1.5f, 0}, {1.2f, 3, 1.2f}, 2, 4);
    });
    Engine::RegisterTemplate("Pattern_trap", [] {
        // The trigger ends at y 0.6, a little under the spike tips at about 0.72, so a jump that
        // just clears the trap counts as clear.
        return LaneHazards("Pattern_trap", Trap(), {15, 1, 2}, {0, 0.3f, 0}, {2.6f, 0.6f, 1.4f}, 2, 4);
    });
    Engine::RegisterTemplate("Pattern_tree3", Trees3);
}

}  // namespace scenes::line
