// The built-up grounds: towers of the big cities, mid-rise blocks and houses of the cities, tiled roofs and
// shops of the towns. Each ground is one merged mesh shared by every panel, plus the two blocks that a
// station's landmark may stand in for.
#include "scenes/line/GroundKit.h"
#include "scenes/line/GroundParts.h"
#include "scenes/line/LineLayout.h"

namespace scenes::line {

namespace {

// Fills three kinds of built-up land with randomly sized buildings and hangs them under a track
// panel. The row helpers walk along x and stop when the next plot would pass the end. Each Build
// function runs them with fixed seeds: the base mesh keeps its near rows short of kMaskStart and
// carries the far rows over the whole panel, and two separate meshes continue the near rows from
// there. Heights count from street level, since Ground() lowers the object to kGroundY and the
// masks follow it as children.
const Color kTowerTints[] = {Rgb(236, 239, 243), Rgb(204, 214, 228), Rgb(226, 218, 200), Rgb(188, 200, 212),
                             Rgb(168, 184, 202), Rgb(214, 206, 196)};
const Color kWalls[] = {Rgb(236, 230, 214), Rgb(220, 214, 204), Rgb(200, 196, 190), Rgb(232, 222, 200),
                        Rgb(210, 200, 176), Rgb(244, 242, 236)};
const Color kRoofs[] = {kRoofSlate, kRoofSlate, kRoofBrown, kRoofTerracotta, Rgb(90, 96, 104)};
const Color kAwnings[] = {Rgb(200, 60, 50), Rgb(40, 110, 170), Rgb(230, 170, 40), Rgb(60, 140, 80)};

// N comes from the array, so a palette can grow without a change at the calls, though the same
// draws may then pick other colours.
template <class T, size_t N>
const T& Pick(const T (&a)[N], Dice& d) {
    return a[static_cast<size_t>(d.Int(0, static_cast<int>(N) - 1))];
}

// A row of towers along x between x0 and x1, standing back from the line by `inner` on the `side` of it.
void TowerRow(Pieces& p, Dice& d, float x0, float x1, float side, float inner, float minH, float maxH) {
    // x is the left edge of the next tower. With x0 = 0 and x1 = 30, a width of 12 gives a centre
    // at 6; a gap of 3 moves x to 15, a width of 14 still fits at 29, and the next gap carries x
    // past the end.
    for (float x = x0; x < x1;) {
        const float w = d.Range(8, 14), depth = d.Range(8, 13), h = d.Range(minH, maxH);
        if (x + w > x1) break;
        // Adding half the depth keeps the near face at `inner` whatever the depth: for inner 16,
        // depth 10 and side -1 the centre is z = -21 and the face z = -16.
        Tower(p, {x + w / 2, 0, side * (inner + depth / 2)}, {w, h, depth}, Pick(kTowerTints, d), d);
        x += w + d.Range(2, 5);
    }
}

void MidRiseRow(Pieces& p, Dice& d, float x0, float x1, float side, float inner) {
    for (float x = x0; x < x1;) {
        if (d.Chance(0.55f)) {
            const float w = d.Range(9, 14), depth = d.Range(8, 12), h = d.Range(10, 24);
            if (x + w > x1) break;
            Tower(p, {x + w / 2, 0, side * (inner + depth / 2)}, {w, h, depth}, Pick(kWalls, d), d);
            x += w + d.Range(1.5f, 3);
        } else {
            const float w = d.Range(5.5f, 7.5f), depth = d.Range(5.5f, 7), h = d.Range(3.2f, 4.2f);
            if (x + w > x1) break;
            House(p, {x + w / 2, 0, side * (inner + depth / 2)}, {w, h, depth}, Pick(kWalls, d), Pick(kRoofs, d),
                  d.Chance(0.6f));
            x += w + d.Range(1, 2.5f);
        }
    }
}

void HouseRow(Pieces& p, Dice& d, float x0, float x1, float side, float inner) {
    for (float x = x0; x < x1;) {
        const float w = d.Range(5.5f, 8), depth = d.Range(5.5f, 7.5f);
        if (x + w > x1) break;
        const Vec3 base{x + w / 2, 0, side * (inner + depth / 2)};
        if (d.Chance(0.2f)) {
            Shop(p, base, {w, d.Range(3.5f, 4.5f), depth}, Pick(kWalls, d), Pick(kAwnings, d));
        } else {
            House(p, base, {w, d.Range(3.2f, 5.5f), depth}, Pick(kWalls, d), Pick(kRoofs, d), d.Chance(0.5f));
            // A garden: a hedge and a tree behind the house.
            if (d.Chance(0.6f)) {
                // Multiplying by side puts the garden on the face away from the line. The lawn
                // ends 3 units behind the wall, so a house 7.5 deep in the town's row at 15
                // reaches 25.5, clear of the next row at 30.
                Patch(p, base + Vec3{0, 0, side * (depth / 2 + 1.6f)}, {w * 0.9f, 0.05f, 2.8f}, Rgb(104, 150, 76));
                Tree(p, base + Vec3{d.Range(-1.5f, 1.5f), 0, side * (depth / 2 + 1.8f)}, d.Range(4, 6.5f), kLeaves, d);
            }
        }
        x += w + d.Range(1.2f, 3);
    }
}

// Poles every ten units along a road beside the line, with their wires.
void PoleLine(Pieces& p, float z, float height) {
    for (float x = 3; x < kPanelLength; x += 10) Pole(p, {x, 0, z}, height);
    for (float dz : {-0.9f, 0.9f})
        p.Box({kPanelLength / 2, height - 0.62f, z + dz}, {kPanelLength, 0.04f, 0.04f}, Rgb(40, 40, 44));
}

void Road(Pieces& p, float z, float width) {
    Patch(p, {kPanelLength / 2, 0, z}, {kPanelLength, 0.05f, width}, Rgb(92, 94, 100));
    for (float x = 1; x < kPanelLength; x += 6) Patch(p, {x + 1.5f, 0.05f, z}, {3, 0.02f, 0.2f}, Rgb(235, 235, 225));
}

GameObject* Ground(const char* name, Transform* panel, std::shared_ptr<engine::Mesh> mesh) {
    return MeshObject(name, panel, std::move(mesh), {LitMaterial(), WindowMaterial()}, {0, kGroundY, 0});
}

void Masks(GameObject* ground, std::shared_ptr<engine::Mesh> one, std::shared_ptr<engine::Mesh> two) {
    MeshObject("LandmarkMask1", &ground->transform(), std::move(one), {LitMaterial(), WindowMaterial()});
    MeshObject("LandmarkMask2", &ground->transform(), std::move(two), {LitMaterial(), WindowMaterial()});
}

}  // namespace

// The masks are the blocks nearest the station on either side (x from kMaskStart on): mask 1 on the right of
// the line (-z), mask 2 on the left (+z), where the chase cameras of the approaching stretches look.
constexpr float kMaskStart = 31;

void BuildMegaCityGround(Transform* panel) {
    auto rows = [](Pieces& p, Dice& d, float x0, float x1, float side, bool near, bool far) {
        if (near) {
            // On the right the towers start at 24, beyond the expressway deck, which covers z =
            // -15 to -23.
            TowerRow(p, d, x0, x1, side, side > 0 ? 16 : 24, 22, 55);
            TowerRow(p, d, x0, x1, side, 44, 35, 80);
        }
        // The far rows ignore x0 and x1 and span the panel, so `far` may be set in only one call
        // per side, or they would be built twice.
        if (far) {
            TowerRow(p, d, 0, kPanelLength, side, 66, 45, 95);
            TowerRow(p, d, 0, kPanelLength, side, 92, 30, 70);
        }
    };
    auto mesh = Shared("Line/Ground/MegaCity", [=] {
        Pieces p;
        // One Dice feeds the whole mesh in order, so a draw added or removed early on changes the
        // buildings that come after it.
        Dice d(11);
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(118, 120, 126));
        Road(p, 12.5f, 5);
        Road(p, -26, 6);
        // An elevated expressway beside the line.
        for (float x = 7; x < kPanelLength; x += 15) p.Box({x, 2.5f, -19}, {1.6f, 5, 1.6f}, Rgb(170, 168, 160));
        p.Box({kPanelLength / 2, 5.3f, -19}, {kPanelLength, 0.7f, 8}, Rgb(160, 162, 158));
        p.Box({kPanelLength / 2, 6, -15.2f}, {kPanelLength, 0.9f, 0.3f}, Rgb(200, 200, 194));
        p.Box({kPanelLength / 2, 6, -22.8f}, {kPanelLength, 0.9f, 0.3f}, Rgb(200, 200, 194));
        // Ending one unit before kMaskStart leaves no building across the cut, so a mask can be
        // hidden without slicing one.
        for (float side : {-1.0f, 1.0f}) rows(p, d, 0, kMaskStart - 1, side, true, true);
        return p.Build("Ground MegaCity");
    });
    auto near = [=](const char* name, float side, uint32_t seed) {
        return Shared(name, [=] {
            Pieces p;
            Dice d(seed);
            // The distant rows are left out here: they belong to the base mesh and stay when a
            // landmark takes the mask's place.
            rows(p, d, kMaskStart, kPanelLength, side, true, false);
            return p.Build(name);
        });
    };
    GameObject* g = Ground("GroundMegaCity", panel, mesh);
    Masks(g, near("Line/Ground/MegaCity/Mask1", -1, 12), near("Line/Ground/MegaCity/Mask2", 1, 13));
}

void BuildCityGround(Transform* panel) {
    auto rows = [](Pieces& p, Dice& d, float x0, float x1, float side) {
        MidRiseRow(p, d, x0, x1, side, 16.5f);
        MidRiseRow(p, d, x0, x1, side, 34);
    };
    auto mesh = Shared("Line/Ground/City", [=] {
        Pieces p;
        Dice d(21);
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(150, 148, 138));
        for (float side : {-1.0f, 1.0f}) {
            Road(p, side * 13.5f, 4.5f);
            PoleLine(p, side * 11, 9);
            rows(p, d, 0, kMaskStart - 1, side);
            // These two rows span the whole panel and so remain behind a landmark. Blocks at 54
            // are at most 12 deep and end by 66, before the towers at 75.
            MidRiseRow(p, d, 0, kPanelLength, side, 54);
            TowerRow(p, d, 0, kPanelLength, side, 75, 18, 36);
        }
        return p.Build("Ground City");
    });
    auto near = [=](const char* name, float side, uint32_t seed) {
        return Shared(name, [=] {
            Pieces p;
            Dice d(seed);
            rows(p, d, kMaskStart, kPanelLength, side);
            return p.Build(name);
        });
    };
    GameObject* g = Ground("GroundCity", panel, mesh);
    Masks(g, near("Line/Ground/City/Mask1", -1, 22), near("Line/Ground/City/Mask2", 1, 23));
}

void BuildTownGround(Transform* panel) {
    auto rows = [](Pieces& p, Dice& d, float x0, float x1, float side) {
        HouseRow(p, d, x0, x1, side, 15);
        HouseRow(p, d, x0, x1, side, 30);
    };
    auto mesh = Shared("Line/Ground/Town", [=] {
        Pieces p;
        Dice d(31);
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(120, 150, 94));
        for (float side : {-1.0f, 1.0f}) {
            Patch(p, {kPanelLength / 2, 0, side * 12.5f}, {kPanelLength, 0.05f, 3.5f}, Rgb(150, 142, 128));
            PoleLine(p, side * 10.8f, 8);
            rows(p, d, 0, kMaskStart - 1, side);
            HouseRow(p, d, 0, kPanelLength, side, 46);
            // The trees start at 60, behind the last houses: 46 plus a depth of 7.5 and a garden
            // of 3 ends at 56.5.
            for (float x = 4; x < kPanelLength; x += d.Range(6, 12)) Tree(p, {x, 0, side * d.Range(60, 90)}, d.Range(6, 10), kLeaves, d);
        }
        return p.Build("Ground Town");
    });
    auto near = [=](const char* name, float side, uint32_t seed) {
        return Shared(name, [=] {
            Pieces p;
            Dice d(seed);
            rows(p, d, kMaskStart, kPanelLength, side);
            return p.Build(name);
        });
    };
    GameObject* g = Ground("GroundTown", panel, mesh);
    Masks(g, near("Line/Ground/Town/Mask1", -1, 32), near("Line/Ground/Town/Mask2", 1, 33));
}

}  // namespace scenes::line
