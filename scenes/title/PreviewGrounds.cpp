// The eight grounds under a preview panel, one per scenery type, each with the scenery a landmark may stand
// in for split off as "LandmarkMask1" and "LandmarkMask2", two plots beyond the line.
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "scenes/title/PreviewKit.h"
#include "scenes/title/TitleScene.h"

namespace scenes::title {

namespace {
using engine::GameObject;

// Where the masks stand: two plots side by side beyond the line, where the title's view looks. A landmark
// takes over one or both.
constexpr float kMaskX0 = 22, kMaskMid = 40, kMaskX1 = 58, kMaskZ0 = 16, kMaskZ1 = 44;

// The plots grown by 3 on each side: x from 19 to 61, z from 13 to 47, limits excluded. Callers
// test only a building's centre, so the margin makes up for part of its width.
bool InMask(float x, float z) { return x > kMaskX0 - 3 && x < kMaskX1 + 3 && z > kMaskZ0 - 3 && z < kMaskZ1 + 3; }

// The slab is 0.5 thick and centred 0.25 below the ground height, so its top lies exactly at
// kGroundY, where the buildings stand. It reaches 120 to either side of the line.
void Base(Pieces& p, Color c) { p.Box({kPanelLength / 2, kGroundY - 0.25f, 0}, {kPanelLength, 0.5f, 240}, c); }

using Put = std::function<void(Pieces&, Vec3, Dice&, int)>;

// The view looks across the line from this side: here only low buildings stand, up to this far out.
constexpr float kLowSideDepth = 64;

// n varies the pieces: each fourth is a flat car park, the rest are houses whose wall and roof
// share one index, so the colours stay in fixed pairs.
void PutLow(Pieces& p, Vec3 at, Dice& d, int n) {
    const Color walls[] = {Rgb(226, 220, 206), Rgb(206, 210, 214), Rgb(232, 226, 214)};
    const Color roofs[] = {Rgb(66, 76, 96), Rgb(112, 72, 52), Rgb(84, 90, 98)};
    if (n % 4 == 0)
        p.Box(at + Vec3{0, 0.05f, 0}, {d.Range(5, 7), 0.1f, d.Range(5, 7)}, Rgb(120, 122, 126));  // a car park
    else
        House(p, at, {d.Range(4, 5.5f), d.Range(2.6f, 3.4f), d.Range(4, 5.5f)}, walls[n % 3], roofs[n % 3], n % 2 == 0);
}

// Scatters buildings over both sides of the line, beyond `near` from it, keeping off the mask plots; this side
// of the line gets low ones.
void Scatter(Pieces& p, uint32_t seed, float near, float step, const Put& put) {
    // A fixed seed gives the same layout on each build; n counts only the spots that are filled.
    Dice dice(seed);
    int n = 0;
    for (float side : {-1.0f, 1.0f})
        for (float z = near; z < 90; z += step)
            for (float x = step / 2; x < kPanelLength; x += step) {
                // The shift along the line goes both ways, but the one across it only outwards, so
                // no centre comes closer than `near`. With a step of 11 these are at most 2.2 and
                // 3.3.
                const Vec3 at{x + dice.Range(-step * 0.2f, step * 0.2f), kGroundY,
                              side * (z + dice.Range(0, step * 0.3f))};
                // The plot test comes first and skips the roll, so moving the mask limits changes
                // the random draws for all later spots too. Of the remaining spots about 15% stay
                // empty.
                if (InMask(at.x, at.z) || dice.Chance(0.15f)) continue;
                // Uses the row's z before the shift. For rows from 16 in steps of 11, those up to
                // 60 get low buildings on the near side, and 71 and 82 get the regular ones.
                if (side < 0 && z < kLowSideDepth)
                    PutLow(p, at, dice, n++);
                else
                    put(p, at, dice, n++);
            }
}

// The plot of mask 1 (nearer the start of the panel) or mask 2 (further along).
void MaskBlocks(Pieces& p, int mask, uint32_t seed, const Put& put) {
    Dice dice(seed);
    int n = 0;
    // The two plots share the edge at 40. Rows at z 20, 29 and 38 and two columns (26 and 35, or
    // 44 and 53) give six buildings per mask, each moved by up to 1.
    const float x0 = mask == 1 ? kMaskX0 : kMaskMid, x1 = mask == 1 ? kMaskMid : kMaskX1;
    for (float z = kMaskZ0 + 4; z < kMaskZ1; z += 9)
        for (float x = x0 + 4; x < x1; x += 9)
            put(p, {x + dice.Range(-1, 1), kGroundY, z + dice.Range(-1, 1)}, dice, n++);
}

// Builds one ground under the panel from `fill`. Without `maskPut` the default is an empty
// function, which tests as false, and the ground gets no mask children. The key must be different
// for each ground, as the masks' keys are derived from it.
GameObject* Ground(engine::Transform* panel, const char* name, const std::string& key,
                   const std::function<void(Pieces&)>& fill, const Put& maskPut = {}) {
    GameObject* g = MeshObject(name, panel, Shared("Title/" + key, fill), {}, false);
    // The masks are children with meshes of their own, so each can be hidden to free its plot
    // while the ground stays. Their seeds differ, so the two plots do not repeat each other.
    if (maskPut) {
        MeshObject("LandmarkMask1", &g->transform(),
                   Shared("Title/" + key + "/Mask1", [&](Pieces& p) { MaskBlocks(p, 1, 11, maskPut); }), {}, false);
        MeshObject("LandmarkMask2", &g->transform(),
                   Shared("Title/" + key + "/Mask2", [&](Pieces& p) { MaskBlocks(p, 2, 23, maskPut); }), {}, false);
    }
    return g;
}

void PutTower(Pieces& p, Vec3 at, Dice& d, int n) {
    const Color walls[] = {Rgb(176, 186, 198), Rgb(150, 160, 176), Rgb(196, 192, 182), Rgb(120, 136, 156)};
    Tower(p, at, {d.Range(5, 8), d.Range(18, 42), d.Range(5, 8)}, walls[n % 4], n);
}
void PutBlock(Pieces& p, Vec3 at, Dice& d, int n) {
    const Color walls[] = {Rgb(214, 206, 190), Rgb(190, 196, 200), Rgb(222, 214, 200), Rgb(176, 170, 160)};
    // Rolled first to choose the kind: about 45% are low houses, the others blocks 6 to 15 high.
    if (d.Chance(0.45f))
        House(p, at, {d.Range(4, 6), d.Range(2.6f, 3.4f), d.Range(4, 6)}, Rgb(232, 226, 214), Rgb(66, 76, 96),
              n % 2 == 0);
    else
        Block(p, at, {d.Range(5, 8), d.Range(6, 15), d.Range(5, 8)}, walls[n % 4], n);
}
void PutHouse(Pieces& p, Vec3 at, Dice& d, int n) {
    const Color walls[] = {Rgb(240, 232, 214), Rgb(226, 214, 190), Rgb(236, 236, 230)};
    const Color roofs[] = {Rgb(176, 86, 56), Rgb(112, 72, 52), Rgb(66, 76, 96)};
    // The roof index moves on only after three houses, so walls and roofs run through nine pairs
    // before repeating; n = 4 gives the second wall with the second roof.
    House(p, at, {d.Range(4, 5.5f), d.Range(2.6f, 3.2f), d.Range(4, 5.5f)}, walls[n % 3], roofs[(n / 3) % 3],
          n % 2 == 1);
    if (d.Chance(0.5f)) Tree(p, at + Vec3{3.5f, 0, 2.5f}, d.Range(3, 4.5f), Rgb(74, 132, 64));
}

void MegaCity(engine::Transform* panel) {
    Ground(
        panel, "GroundMegaCity", "MegaCity",
        [](Pieces& p) {
            Base(p, Rgb(146, 148, 154));
            // Road strips along the line. Centred 0.02 above the ground and 0.05 thick, they end
            // 0.045 above the slab, so the two surfaces never coincide.
            for (float z : {-12.0f, 12.0f, -60.0f, 60.0f})
                p.Box({kPanelLength / 2, kGroundY + 0.02f, z}, {kPanelLength, 0.05f, 5}, Rgb(96, 98, 104));
            Scatter(p, 7, 16, 11, PutTower);
        },
        PutTower);
}

void City(engine::Transform* panel) {
    Ground(
        panel, "GroundCity", "City",
        [](Pieces& p) {
            Base(p, Rgb(162, 160, 148));
            for (float z : {-11.0f, 11.0f})
                p.Box({kPanelLength / 2, kGroundY + 0.02f, z}, {kPanelLength, 0.05f, 4}, Rgb(104, 104, 108));
            // Poles every 12 along the line, just outside the roads' outer edge at 13, each with
            // an arm across it 7.4 above the ground.
            for (float x = 4; x < kPanelLength; x += 12)
                for (float z : {-13.5f, 13.5f}) {
                    p.Cylinder({x, kGroundY, z}, 0.15f, 8, Rgb(110, 100, 90), 8);
                    p.Box({x, kGroundY + 7.4f, z}, {0.1f, 0.1f, 1.6f}, Rgb(110, 100, 90));
                }
            Scatter(p, 13, 16, 9, PutBlock);
        },
        PutBlock);
}

void Town(engine::Transform* panel) {
    Ground(
        panel, "GroundTown", "Town",
        [](Pieces& p) {
            Base(p, Rgb(150, 168, 118));
            Scatter(p, 29, 14, 8, PutHouse);
        },
        PutHouse);
}

void Field(engine::Transform* panel) {
    Ground(panel, "GroundField", "Field", [](Pieces& p) {
        Base(p, Rgb(120, 160, 84));
        const Color paddies[] = {Rgb(112, 170, 72), Rgb(140, 186, 80), Rgb(96, 150, 70), Rgb(160, 190, 96)};
        int n = 0;
        for (float z = -110; z < 110; z += 10)
            for (float x = 5; x < kPanelLength; x += 10, ++n) {
                // z is the near edge of a row and z + 5 its centre. This drops the rows centred at
                // -5 and 5, keeping a strip for the line; n still advances, since the loop header
                // counts it.
                if (std::abs(z + 5) < 10) continue;
                // Squares of 9.4 on a grid of 10 leave banks 0.6 wide. The index can be negative,
                // as with -110 for the first paddy, and & 3 still maps it to 0 to 3 (here 2),
                // where % 4 would give -2.
                p.Box({x, kGroundY + 0.05f, z + 5}, {9.4f, 0.1f, 9.4f}, paddies[(n * 7 + static_cast<int>(z)) & 3]);
            }
        Dice d(41);
        // Spots alternate between the sides of the line; each third one is a house, the others
        // clumps of four trees.
        for (int i = 0; i < 14; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            const Vec3 at{d.Range(3, 57), kGroundY, side * d.Range(18, 90)};
            if (i % 3 == 0)
                House(p, at, {6, 3.2f, 5}, Rgb(226, 214, 190), Rgb(80, 70, 60), i % 2 == 0);
            else
                for (int t = 0; t < 4; ++t)
                    Tree(p, at + Vec3{d.Range(-3, 3), 0, d.Range(-3, 3)}, d.Range(3.5f, 5), Rgb(64, 120, 58));
        }
    });
}

void Mountain(engine::Transform* panel) {
    Ground(panel, "GroundMountain", "Mountain", [](Pieces& p) {
        Base(p, Rgb(96, 142, 78));
        Dice d(57);
        for (int i = 0; i < 16; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            const float r = d.Range(14, 26);
            // Centred at ground height, so only the upper half of each ball shows as a hill.
            p.Ball({d.Range(0, 60), kGroundY, side * d.Range(22, 70)}, {r * 2, d.Range(14, 30), r * 2},
                   Vary(Rgb(84, 134, 70), i, 0.1f));
        }
        for (int i = 0; i < 40; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            Cedar(p, {d.Range(0, 60), kGroundY, side * d.Range(12, 22)}, d.Range(5, 8));
        }
        // The snow-capped cone far beyond the line.
        p.Cone({40, kGroundY - 4, 150}, 70, 60, Rgb(86, 110, 150), 16);
        // The cap follows the cone's slope. At 38 above the ground the cone, 70 wide at its foot
        // and with its tip at 56, has a radius of 21; the cap starts at 23 and ends at 56.2, so it
        // lies just outside the rock.
        p.Cone({40, kGroundY + 38, 150}, 23, 18.2f, Rgb(246, 248, 252), 16);
    });
}

void SeaSide(engine::Transform* panel) {
    Ground(
        panel, "GroundSeaSide", "SeaSide",
        [](Pieces& p) {
            // A strip of town beyond the line, then the beach and the sea out to the horizon.
            p.Box({kPanelLength / 2, kGroundY - 0.25f, -30}, {kPanelLength, 0.5f, 120}, Rgb(140, 164, 110));
            p.Box({kPanelLength / 2, kGroundY - 0.25f, 26}, {kPanelLength, 0.5f, 52}, Rgb(150, 168, 118));
            p.Box({kPanelLength / 2, kGroundY - 0.45f, 56}, {kPanelLength, 0.5f, 8}, Rgb(226, 208, 160));
            // The surfaces step down towards the horizon: town at kGroundY, beach 0.2 lower from z
            // 52 to 60, sea 0.65 lower from there to 300.
            p.Box({kPanelLength / 2, kGroundY - 0.9f, 180}, {kPanelLength, 0.5f, 240}, Rgb(48, 118, 178));
            // The sea wall reaches from 0.5 below the ground to 1.1 above it, so its foot is
            // buried in the beach.
            p.Box({kPanelLength / 2, kGroundY + 0.3f, 52.5f}, {kPanelLength, 1.6f, 0.8f}, Rgb(176, 176, 170));
            for (float x = 8; x < kPanelLength; x += 26) p.Ball({x, kGroundY - 1, 150}, {22, 10, 14}, Rgb(84, 124, 84));
            Dice d(71);
            int n = 0;
            // Houses fill only the land beyond the line, in rows at 12, 21, 30 and 39, without
            // Scatter, whose rows would run on into the sea. The row at 12 lies just outside the
            // masks' margin.
            for (float z = 12; z < 48; z += 9)
                for (float x = 4; x < kPanelLength; x += 9) {
                    if (InMask(x, z) || d.Chance(0.2f)) continue;
                    PutHouse(p, {x, kGroundY, z}, d, n++);
                }
        },
        PutHouse);
}

void Tunnel(engine::Transform* panel) {
    Ground(panel, "GroundTunnel", "Tunnel", [](Pieces& p) {
        Base(p, Rgb(92, 120, 76));
        const Color wall = Rgb(70, 72, 78);
        for (float side : {-1.0f, 1.0f}) p.Box({kPanelLength / 2, 3.5f, side * 7.2f}, {kPanelLength, 9, 1}, wall);
        // The roof is 15.4 wide to meet the walls' outer faces at 7.7, and its underside at 7.8
        // sinks 0.2 into their tops at 8. The lamps below hang just under it.
        p.Box({kPanelLength / 2, 8.3f, 0}, {kPanelLength, 1, 15.4f}, Shade(wall, -0.2f));
        for (float x = 2; x < kPanelLength; x += 5) p.Box({x, 7.7f, 0}, {1.2f, 0.15f, 0.4f}, Rgb(255, 236, 170));
        // The hill the tunnel runs through.
        p.Ball({kPanelLength / 2, 4, 0}, {kPanelLength + 30, 34, 80}, Rgb(84, 128, 68));
    });
}

void River(engine::Transform* panel) {
    Ground(panel, "GroundRiver", "River", [](Pieces& p) {
        Base(p, Rgb(132, 166, 96));
        p.Box({30, kGroundY + 0.02f, 0}, {32, 0.1f, 240}, Rgb(58, 120, 170));
        // The banks overlap the water's edges at 14 and 46 by 0.25 and stand higher than it, which
        // hides the seam.
        for (float x : {13.0f, 47.0f}) p.Box({x, kGroundY + 0.15f, 0}, {2.5f, 0.3f, 240}, Rgb(208, 196, 160));
        // The steel truss over the river.
        const Color steel = Rgb(196, 70, 52);
        for (float side : {-1.0f, 1.0f}) {
            const float z = side * (kDeckHalfWidth + 0.2f);
            p.Box({30, 6.5f, z}, {36, 0.4f, 0.4f}, steel);
            // The limit is inclusive, so posts stand at both ends of the beam, 12 and 48.
            for (float x = 12; x <= 48; x += 6) p.Box({x, 3.3f, z}, {0.35f, 6.5f, 0.35f}, steel);
            // One diagonal in the middle of each bay. x / 6 in whole numbers goes 2, 3, 4 and so
            // on, so the lean alternates: -42 at 15, 42 at 21.
            for (float x = 15; x < 48; x += 6)
                p.Box({x, 3.3f, z}, {0.3f, 7.6f, 0.3f}, steel,
                      Quat::Euler(0, 0, (static_cast<int>(x) / 6) % 2 ? 42.0f : -42.0f));
        }
        // The extra 0.8 takes each beam to the outer faces of the side trusses, which stand 0.2
        // beyond the deck and are 0.4 thick.
        for (float x = 12; x <= 48; x += 6) p.Box({x, 6.6f, 0}, {0.3f, 0.3f, 2 * kDeckHalfWidth + 0.8f}, steel);
    });
}
}  // namespace

// Adds all eight grounds to the panel and hides none. The pointers from Ground are dropped, so the
// children's names are what is left here to tell them apart.
void BuildGrounds(engine::Transform* panel) {
    MegaCity(panel);
    City(panel);
    Town(panel);
    Field(panel);
    Mountain(panel);
    SeaSide(panel);
    Tunnel(panel);
    River(panel);
}

}  // namespace scenes::title
