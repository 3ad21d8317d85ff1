// The station landmarks, one child of "Landmark" per landmark station, each standing where the ground's
// mask it replaces would be: Tokyo's red-brick hall, Shin-Yokohama's towers, Odawara castle, Atami's hotels
// by the sea, Nagoya's twin towers, Lake Biwa at Maibara, Kyoto's pagoda and tower, Osaka's skyline.
#include <cmath>

#include "route/WaterSpeed.h"
#include "scenes/line/GroundKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/line/LineKit.h"

namespace scenes::line {

namespace {

// Models the sights of eight stations as merged meshes and hangs them under one parent. Each mesh
// function fills a Pieces list inside a builder passed to Shared, and BuildLandmarks wraps the
// results in named objects. These objects stay at the panel's origin, so the pieces add G
// themselves to stand on the land 6 units below the deck. Positive z is left of the line and
// negative z right, and some stations build on both sides. The lake alone is a second object
// beside its shore, because it needs its own material and flow.
const Color kBrick = Rgb(172, 74, 52);
const Color kStone = Rgb(236, 230, 214);
const Color kCopper = Rgb(64, 84, 80);
const Color kCastleRoof = Rgb(70, 86, 90);
const Color kWhite = Rgb(246, 246, 242);
const Color kGold = Rgb(236, 190, 60);
const Color kVermilion = Rgb(214, 62, 40);

constexpr float G = kGroundY;

// A stack of window bands: a round tower.
void RoundTower(Pieces& p, Vec3 base, float radius, float height, Color glass, Color band) {
    // A storey is 3.2 high: glass fills 0 to 2.2 and the band 2.2 to 3.2. Storeys are not cut to
    // fit, so a height of 78 gives 25 of them, the last from 76.8 to 80.
    for (float y = 0; y < height; y += 3.2f) {
        p.Cylinder(base + Vec3{0, y + 1.1f, 0}, radius, 2.2f, glass, Quat::Identity(), 20);
        p.Cylinder(base + Vec3{0, y + 2.7f, 0}, radius + 0.15f, 1.0f, band, Quat::Identity(), 20);
    }
    p.Cylinder(base + Vec3{0, height + 1, 0}, radius * 0.8f, 2, Shade(band, -0.2f), Quat::Identity(), 20);
}

// A Japanese hipped roof: a wide, flat pyramid over a box.
void Hip(Pieces& p, Vec3 base, Vec3 size, Color c) {
    // base is the underside of the eaves. The slab adds 0.3 below the pyramid, so the roof is
    // size.y + 0.3 high, and the pyramid's smaller footprint leaves a rim of eaves showing.
    p.Box(base + Vec3{0, 0.15f, 0}, {size.x, 0.3f, size.z}, Shade(c, -0.15f));
    p.Pyramid(base + Vec3{0, 0.3f, 0}, {size.x * 0.92f, size.y, size.z * 0.92f}, c);
}

std::shared_ptr<engine::Mesh> Tokyo() {
    return Shared("Line/Landmark/Tokyo", [] {
        Pieces p;
        const float z = 26, depth = 13, h = 18, x0 = 24, x1 = 74;
        p.Box({(x0 + x1) / 2, G + h / 2, z}, {x1 - x0, h, depth}, kBrick);
        for (float y : {G + 5.5f, G + 11.5f, G + h - 0.6f})
            p.Box({(x0 + x1) / 2, y, z}, {x1 - x0 + 0.2f, 0.7f, depth + 0.2f}, kStone);
        for (float x = x0 + 2; x < x1 - 1; x += 2.4f)
            for (float y : {G + 3, G + 8.5f, G + 14.5f}) p.Box({x, y, z - depth / 2 - 0.02f}, {1, 2, 0.06f}, Rgb(236, 232, 220));
        p.Gable({(x0 + x1) / 2, G + h, z}, {x1 - x0, 3, depth + 0.5f}, Rgb(90, 96, 104));
        // The central entrance and the two domed wings.
        p.Box({(x0 + x1) / 2, G + h / 2 + 2, z - 1}, {10, h + 4, depth + 2}, kBrick);
        p.Gable({(x0 + x1) / 2, G + h + 4, z - 1}, {10, 4, depth + 2.4f}, kCopper, Quat::Euler(0, 90, 0));
        for (float x : {x0 + 5, x1 - 5}) {
            p.Cylinder({x, G + h / 2 + 3, z}, 6.5f, h + 6, kBrick, Quat::Identity(), 8);
            p.Box({x, G + h + 5.5f, z}, {13.2f, 0.8f, 13.2f}, kStone, Quat::Euler(0, 22.5f, 0));
            p.Cone({x, G + h + 10, z}, 6.8f, 9, kCopper, 8);
            p.Sphere({x, G + h + 14.8f, z}, {1.2f, 1.2f, 1.2f}, kGold, 6);
        }
        return p.Build("Tokyo station hall");
    });
}

std::shared_ptr<engine::Mesh> ShinYokohama() {
    return Shared("Line/Landmark/ShinYokohama", [] {
        Pieces p;
        Dice d(303);
        RoundTower(p, {52, G, 30}, 9, 78, Rgb(110, 150, 186), kWhite);
        Tower(p, {38, G, -30}, {14, 62, 14}, Rgb(208, 220, 232), d);
        Tower(p, {62, G, -32}, {12, 50, 14}, Rgb(232, 226, 210), d);
        p.Box({50, G + 4, -30}, {40, 8, 20}, Rgb(196, 200, 204));
        return p.Build("Shin-Yokohama towers");
    });
}

std::shared_ptr<engine::Mesh> Odawara() {
    return Shared("Line/Landmark/Odawara", [] {
        Pieces p;
        const Vec3 at{56, G, -30};
        // The castle hill with its trees, high enough for the keep to rise over the town.
        p.Sphere(at + Vec3{0, -6, 0}, {56, 40, 36}, Rgb(80, 130, 66), 14);
        Dice d(404);
        // Sixteen trees at steps of 0.4 radians reach 6.0, just short of a full turn of about
        // 6.28, so the ring closes without doubling one. They start at height 4, inside the hill,
        // so that none floats.
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 0.4f;
            Tree(p, at + Vec3{std::cos(a) * 21, 4, std::sin(a) * 12}, 7, kLeaves, d);
        }
        const Vec3 b = at + Vec3{0, 13, 0};
        // Stone base with sloping sides, then three white storeys under dark roofs, a golden fish on top.
        p.Mesh(UnitPyramid(), b + Vec3{0, -1, 0}, Quat::Identity(), {30, 12, 25}, Rgb(150, 146, 136));
        p.Box(b + Vec3{0, 3.4f, 0}, {22, 1.6f, 17}, Rgb(150, 146, 136));
        struct Tier { float w, d, h; };
        const Tier tiers[] = {{20, 15, 7}, {15, 11.5f, 6}, {11, 8.5f, 5.2f}};
        // The top of the stone slab: its centre 3.4 plus half of 1.6. In the loop y is the floor
        // of the current storey, at 4.2, 12.8 and 20.4, and it ends at 27.2.
        float y = 4.2f;
        for (const Tier& t : tiers) {
            p.Box(b + Vec3{0, y + t.h / 2, 0}, {t.w, t.h, t.d}, kWhite);
            for (float x = -t.w / 2 + 1.6f; x < t.w / 2; x += 3) p.Box(b + Vec3{x, y + t.h * 0.6f, t.d / 2 + 0.02f}, {1.1f, 1.4f, 0.05f}, Rgb(60, 60, 64));
            Hip(p, b + Vec3{0, y + t.h, 0}, {t.w + 4.4f, t.h * 0.55f, t.d + 4}, kCastleRoof);
            p.Gable(b + Vec3{0, y + t.h + 0.8f, t.d / 2 + 0.8f}, {t.w * 0.4f, 2.4f, 3}, kCastleRoof);
            // Less is added than the roof is high, so the next storey stands in the roof and hides
            // its peak: the first roof rises from 11.2 to 15.35, and the second storey starts at
            // 12.8.
            y += t.h + 1.6f;
        }
        for (float dx : {-3.0f, 3.0f}) p.Box(b + Vec3{dx, y + 2.2f, 0}, {0.8f, 2, 0.6f}, kGold);
        return p.Build("Odawara castle");
    });
}

std::shared_ptr<engine::Mesh> Atami() {
    return Shared("Line/Landmark/Atami", [] {
        Pieces p;
        Dice d(505);
        // Hotels along the shore of the bay, on the sea side of the line, with palms in front and the sea
        // behind them.
        Patch(p, {54, G, -28}, {44, 0.3f, 26}, Rgb(206, 196, 170));
        const Color tints[] = {Rgb(246, 244, 236), Rgb(240, 226, 206), Rgb(220, 232, 236), Rgb(246, 236, 220)};
        for (int i = 0; i < 7; ++i) {
            // The hotels stagger over z = -24, -29 and -34, while the modulo below varies the
            // heights without dice: 22, 34, 46, 28, 40, 22, 34.
            const float x = 36 + static_cast<float>(i) * 6, z = -24 - static_cast<float>(i % 3) * 5;
            Tower(p, {x, G, z}, {5.5f, 22 + static_cast<float>((i * 7) % 5) * 6, 7}, tints[i % 4], d);
        }
        for (float x = 36; x < 74; x += 6) {
            p.Cylinder({x, G + 3.5f, -16}, 0.25f, 7, Rgb(130, 100, 70), Quat::Identity(), 5);
            for (int k = 0; k < 4; ++k)
                p.Box({x, G + 7, -16}, {4, 0.2f, 0.8f}, Rgb(60, 140, 70), Quat::Euler(0, static_cast<float>(k) * 45, -15));
        }
        return p.Build("Atami hotels");
    });
}

std::shared_ptr<engine::Mesh> Nagoya() {
    return Shared("Line/Landmark/Nagoya", [] {
        Pieces p;
        Dice d(1313);
        p.Box({52, G + 7, 30}, {46, 14, 22}, Rgb(200, 200, 196));
        Tower(p, {40, G + 14, 30}, {14, 92, 14}, Rgb(206, 216, 226), d);
        RoundTower(p, {62, G + 14, 30}, 7.5f, 84, Rgb(130, 160, 188), Rgb(226, 230, 234));
        return p.Build("Nagoya twin towers");
    });
}

std::shared_ptr<engine::Mesh> Maibara() {
    return Shared("Line/Landmark/Maibara", [] {
        Pieces p;
        Dice d(1515);
        // Reeds along the shore, a floating gate and an island in the lake, the hills across it.
        // A lakeside park where the houses nearest the line would be.
        Patch(p, {53, G, 32}, {44, 0.06f, 34}, Rgb(116, 164, 84));
        for (float x = 35; x < kPanelLength; x += 6) Cedar(p, {x, G, d.Range(18, 46)}, d.Range(6, 9), Rgb(56, 100, 60));
        // The reeds run the whole panel between z = 56.5 and 59.5, just short of the water, which
        // begins at 60.
        for (float x = 0; x < kPanelLength; x += 1.4f)
            p.Box({x, G + 0.8f, 58 + d.Range(-1.5f, 1.5f)}, {0.5f, 1.6f, 0.5f}, Rgb(150, 160, 90));
        const Vec3 torii{52, G, 74};
        for (float dz : {-3.0f, 3.0f}) p.Cylinder(torii + Vec3{0, 4, dz}, 0.45f, 8, kVermilion);
        p.Box(torii + Vec3{0, 8.2f, 0}, {1, 0.8f, 9.5f}, kVermilion);
        p.Box(torii + Vec3{0, 8.8f, 0}, {1.2f, 0.5f, 10.5f}, Rgb(40, 40, 44));
        p.Box(torii + Vec3{0, 6.8f, 0}, {0.6f, 0.5f, 7}, kVermilion);
        p.Sphere({30, G - 3, 130}, {40, 22, 30}, Rgb(70, 118, 70), 12);
        p.Sphere({40, G - 10, 240}, {200, 60, 60}, Rgb(96, 128, 120), 14);
        return p.Build("Lake Biwa");
    });
}

std::shared_ptr<engine::Mesh> Kyoto() {
    return Shared("Line/Landmark/Kyoto", [] {
        Pieces p;
        const Vec3 at{56, G, 32};
        const Color wood = Rgb(150, 66, 44), roof = Rgb(64, 66, 72);
        p.Box(at + Vec3{0, 1, 0}, {16, 2, 16}, Rgb(200, 196, 186));
        float y = 2;
        for (int i = 0; i < 5; ++i) {
            const float w = 10 - static_cast<float>(i) * 1.1f, h = 6.2f - static_cast<float>(i) * 0.3f;
            p.Box(at + Vec3{0, y + h / 2, 0}, {w, h, w}, wood);
            p.Box(at + Vec3{0, y + h * 0.55f, -w / 2 - 0.02f}, {w * 0.3f, h * 0.5f, 0.05f}, Rgb(230, 200, 120));
            Hip(p, at + Vec3{0, y + h, 0}, {w + 6, 1.6f, w + 6}, roof);
            // The roof is 1.9 high but only 1.4 is added, so the next storey hides its peak. After
            // the fifth, y is 37, and the spire starts there, half a unit under the last peak at
            // 37.5.
            y += h + 1.4f;
        }
        p.Cylinder(at + Vec3{0, y + 5, 0}, 0.35f, 10, Rgb(170, 140, 80));
        for (int k = 0; k < 9; ++k) p.Cylinder(at + Vec3{0, y + 1.5f + static_cast<float>(k) * 0.9f, 0}, 0.8f, 0.25f, Rgb(170, 140, 80));
        // Kyoto Tower across the line: a white shaft with its red and white lookout.
        const Vec3 tower{44, G, -30};
        p.Box(tower + Vec3{0, 16, 0}, {26, 32, 18}, Rgb(226, 228, 230));
        p.Cylinder(tower + Vec3{0, 32 + 22, 0}, 3.4f, 44, kWhite, Quat::Identity(), 16);
        p.Cylinder(tower + Vec3{0, 78, 0}, 5.8f, 5, Rgb(220, 50, 40), Quat::Identity(), 16);
        p.Cylinder(tower + Vec3{0, 82, 0}, 5.2f, 3, kWhite, Quat::Identity(), 16);
        p.Cone(tower + Vec3{0, 89, 0}, 2, 10, kVermilion, 12);
        return p.Build("Kyoto pagoda and tower");
    });
}

std::shared_ptr<engine::Mesh> ShinOsaka() {
    return Shared("Line/Landmark/ShinOsaka", [] {
        Pieces p;
        Dice d(1717);
        // The twin towers joined at the top by their ring, among the skyline.
        for (float dz : {-7.0f, 7.0f}) Tower(p, {52, G, -30 + dz}, {10, 80, 8}, Rgb(186, 206, 226), d);
        p.Box({52, G + 79, -30}, {12, 3, 22}, Rgb(222, 226, 232));
        p.Cylinder({52, G + 81.6f, -30}, 9, 1.4f, Rgb(236, 236, 240), Quat::Identity(), 20);
        const float xs[] = {34, 40, 66, 72, 44, 62};
        // The modulo sums spread the six towers over three depths and give heights of 34, 70, 58,
        // 46, 34 and 70, so the 80 high twins stay the tallest.
        for (int i = 0; i < 6; ++i)
            Tower(p, {xs[i], G, -22 - static_cast<float>(i % 3) * 9}, {8, 34 + static_cast<float>((i * 11) % 4) * 12, 8},
                  i % 2 ? Rgb(214, 218, 222) : Rgb(196, 206, 216), d);
        return p.Build("Osaka skyline");
    });
}

void Landmark(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh) {
    MeshObject(name, parent, std::move(mesh), {LitMaterial(), WindowMaterial()});
}

}  // namespace

void BuildLandmarks(Transform* panel) {
    // Landmarks share the same ground, such as Nagoya's podium and Kyoto's pagoda around z = 30,
    // so they are meant to show one at a time. Hiding one object takes that station's buildings on
    // both sides of the line with it.
    GameObject* root = GameObject::Create("Landmark", panel);
    Landmark("1_Tokyo", &root->transform(), Tokyo());
    Landmark("3_Shin-Yokohama", &root->transform(), ShinYokohama());
    Landmark("4_Odawara", &root->transform(), Odawara());
    Landmark("5_Atami", &root->transform(), Atami());
    Landmark("13_Nagoya", &root->transform(), Nagoya());
    GameObject* lake = GameObject::Create("15_Maibara", &root->transform());
    MeshObject("Shore", &lake->transform(), Maibara());
    // The sheet is 20 longer than the panel at each end and, centred at z = 180, covers z = 60 to
    // 300.
    auto water = Shared("Line/Landmark/Maibara/Water", [] { return engine::MeshBuilder::Plane(kPanelLength + 40, 240, 1, 1); });
    GameObject* w = MeshObject("Lake", &lake->transform(), water, {WaterMaterial()}, {kPanelLength / 2, G + 0.15f, 180});
    w->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    auto* flow = w->AddComponent<Trevik::Kelvor::WaterSpeed>();
    // Compare the sizes, not the signed values: -0.2 is the slow end and -1.2 the fast one.
    flow->MinimumWaterSpeed = -0.2f;
    flow->MaximumWaterSpeed = -1.2f;
    Landmark("16_Kyoto", &root->transform(), Kyoto());
    Landmark("17_Shin-Osaka", &root->transform(), ShinOsaka());
}

}  // namespace scenes::line
