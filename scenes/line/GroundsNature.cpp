// The open grounds: rice fields, mountains with cedars and a snow-capped cone, the sea behind its wall, the
// tunnel through the hills and the wide river under a truss bridge.
#include <cmath>

#include "engine/render/AssetLibrary.h"
#include "route/TunnelController.h"
#include "route/WaterSpeed.h"
#include "scenes/line/GroundKit.h"
#include "scenes/line/GroundParts.h"
#include "scenes/line/LineLayout.h"

namespace scenes::line {

namespace {

// Shared by the tube, its lamps and the hill around it; changing it moves them together, but the
// hand-set offsets beside it need checking.
constexpr float kTubeRadius = 13;

// Meshes are built with y = 0 on the ground and the object is lowered to kGroundY, so anything
// meant for deck height has to be given -kGroundY inside it. The two materials serve submesh 0 and
// submesh 1, in that order.
GameObject* Ground(const char* name, Transform* panel, std::shared_ptr<engine::Mesh> mesh) {
    return MeshObject(name, panel, std::move(mesh), {LitMaterial(), WindowMaterial()}, {0, kGroundY, 0});
}

// A water surface that flows faster as the run speeds up.
void Water(GameObject* ground, const char* name, Vec3 center, Vec3 size) {
    // The mesh name holds the water's name and its depth cut to a whole number, so the river, 142
    // deep, becomes "Line/Water/River142". The width is not part of the name, and size.y is not
    // used, as the surface is flat.
    auto mesh = Shared(std::string("Line/Water/") + name + std::to_string(static_cast<int>(size.z)),
                       [=] { return engine::MeshBuilder::Plane(size.x, size.z, 1, 1); });
    GameObject* w = MeshObject(name, &ground->transform(), mesh, {WaterMaterial()}, center);
    w->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    auto* speed = w->AddComponent<Trevik::Kelvor::WaterSpeed>();
    // Both speeds are negative, so minimum and maximum go by magnitude: -0.2 is the slow end
    // although it is the larger number.
    speed->MinimumWaterSpeed = -0.2f;
    speed->MaximumWaterSpeed = -1.2f;
}

// Lays plots on both sides in rows 10 deep. A row starts while z is below outer and may reach past
// it: from 11 to 95 the last one starts at 91 and ends at 100.8.
void Paddies(Pieces& p, Dice& d, float inner, float outer) {
    const Color greens[] = {Rgb(128, 178, 72), Rgb(98, 152, 62), Rgb(146, 186, 92), Rgb(104, 160, 122), Rgb(168, 184, 88)};
    for (float side : {-1.0f, 1.0f})
        for (float z = inner; z < outer; z += 10)
            for (float x = 0; x < kPanelLength - 1; x += 12.5f) {
                // The range must match the five greens above. Each plot takes one draw, so a
                // change of the rows or columns also shifts what the caller draws afterwards.
                const Color c = greens[static_cast<size_t>(d.Int(0, 4))];
                // Plots of 12.1 by 9.6 on a grid of 12.5 by 10 leave strips 0.4 wide, where the
                // ground below shows as banks.
                Patch(p, {x + 6.25f, 0, side * (z + 5)}, {12.1f, 0.08f, 9.6f}, c);
            }
}

// The layout is not mirrored: on either side of the line the door is on the -z wall and the trees
// stand 4 to 8 towards +z, clear of the wall at 3.
void Farmhouse(Pieces& p, Vec3 base, Dice& d) {
    p.Box(base + Vec3{0, 1.8f, 0}, {9, 3.6f, 6}, Rgb(236, 230, 212));
    p.Pyramid(base + Vec3{0, 3.4f, 0}, {10.5f, 4.2f, 7.5f}, Rgb(140, 108, 70));
    p.Box(base + Vec3{-2, 1.2f, -3.02f}, {1.4f, 2.2f, 0.05f}, Rgb(80, 60, 45));
    for (int i = 0; i < 3; ++i) Tree(p, base + Vec3{d.Range(-7, 7), 0, d.Range(4, 8)}, d.Range(5, 8), kLeaves, d);
}

// The inside of a half tube around the line, lit only by its lamps.
std::shared_ptr<engine::Mesh> TubeMesh() {
    return Shared("Line/Tunnel/Tube", [] {
        auto m = std::make_shared<engine::Mesh>("Tube");
        const int n = 18;
        const Color wall = Rgb(78, 76, 74);
        for (int i = 0; i < n; ++i) {
            // Eighteen flat strips of 10 degrees each run from the +z wall over the crown to the
            // -z wall.
            const float a0 = kPi * static_cast<float>(i) / n, a1 = kPi * static_cast<float>(i + 1) / n;
            const Vec3 p0{0, kTubeRadius * std::sin(a0), kTubeRadius * std::cos(a0)};
            const Vec3 p1{0, kTubeRadius * std::sin(a1), kTubeRadius * std::cos(a1)};
            const Vec3 dx{kPanelLength, 0, 0};
            const Vec3 mid = (p0 + p1) * 0.5f;
            // The normal is taken while the circle is still centred on the origin; the vertices
            // are lowered only when they are stored.
            const Vec3 inward = Vec3{0, -mid.y, -mid.z}.Normalized();
            const auto base = static_cast<uint32_t>(m->vertices.size());
            // Strips share no vertices, so each keeps its own flat normal and shade.
            for (Vec3 v : {p0, p0 + dx, p1 + dx, p1}) {
                // Lowering the circle by 1.2 starts the walls below deck level and puts the crown
                // at 11.8 above it.
                m->vertices.push_back(v + Vec3{0, -1.2f, 0});
                m->normals.push_back(inward);
                m->colors.push_back(Vary(wall, i, 0.05f));
                m->uv.push_back({});
            }
            // Wound to face the axis.
            const Vec3 c = engine::Cross(m->vertices[base + 1] - m->vertices[base], m->vertices[base + 2] - m->vertices[base]);
            // The first triangle's cross product decides for the whole quad. On the first strip it
            // points away from the axis, so kBack is used and the wall is seen from inside.
            const bool keep = engine::Dot(c, inward) > 0;
            static constexpr uint32_t kFront[] = {0, 1, 2, 0, 2, 3}, kBack[] = {0, 2, 1, 0, 3, 2};
            for (uint32_t t : keep ? kFront : kBack) m->triangles.push_back(base + t);
        }
        // Has to follow the loop, since the bounds are worked out from the finished vertices.
        m->RecalculateBounds();
        return m;
    });
}

// The hillside the tunnel runs through: green slopes beside and over the tube, rounded tops, and the portal
// face with its concrete arch. Nothing of it reaches into the tube, so inside only the tube is seen.
void TunnelHill(Pieces& p) {
    const Color earth = Rgb(88, 128, 68), face = Rgb(112, 122, 98), arch = Rgb(182, 178, 166);
    // The hill is part of the ground mesh, which sits at kGroundY, so this is the height of the
    // deck within it. The tube's crown is then at deckY + 11.8 and the hill's flat top at deckY +
    // 16.
    const float deckY = -kGroundY;
    const float top = deckY + kTubeRadius + 3;
    for (float side : {-1.0f, 1.0f})
        p.Box({kPanelLength / 2, top / 2, side * (kTubeRadius + 14)}, {kPanelLength, top, 28}, earth);
    // Closes the gap between the side blocks, which begin 13 from the axis. Its underside is at
    // deckY + 13, 1.2 above the crown.
    p.Box({kPanelLength / 2, top - 1.5f, 0}, {kPanelLength, 3, 2 * kTubeRadius}, earth);
    Dice d(77);
    for (int i = 0; i < 3; ++i)
        p.Sphere({12 + static_cast<float>(i) * 26, top + 1.5f, d.Range(-12, 12)}, {d.Range(40, 56), d.Range(8, 12), d.Range(48, 70)},
                 Vary(earth, i, 0.08f), 12);
    const int n = 18;
    for (int i = 0; i < n; ++i) {
        const float a = kPi * (static_cast<float>(i) + 0.5f) / n;
        const Vec3 c{-0.3f, deckY - 1.2f + (kTubeRadius + 0.8f) * std::sin(a), (kTubeRadius + 0.8f) * std::cos(a)};
        // Each block is centred on a strip of the tube and tilted to follow the curve: at the
        // crown a is 90 degrees and the tilt is 0. The extra 0.3 makes it 2.57 long against about
        // 2.41 between centres, so neighbours overlap without gaps.
        p.Box(c, {1.2f, 1.8f, kTubeRadius * kPi / n + 0.3f}, arch, Quat::Euler(90 - a * 180 / kPi, 0, 0));
    }
    // The face lies from x = -0.8 to 0, just before the panel's start, and the arch reaches to
    // -0.9, so the arch stands out from it by 0.1.
    for (float side : {-1.0f, 1.0f}) p.Box({-0.4f, top / 2, side * (kTubeRadius + 8)}, {0.8f, top, 16}, face);
    p.Box({-0.4f, deckY + kTubeRadius + 1.2f, 0}, {0.8f, 3.6f, 2 * kTubeRadius + 2}, face);
    // Corners between the arch and the face.
    for (float side : {-1.0f, 1.0f})
        for (float y = deckY + 4; y < deckY + kTubeRadius; y += 2.5f) {
            // Half the tube's width at this height. At deckY + 4 it is sqrt(169 - 5.2 * 5.2),
            // about 11.9, so the filler is about 2.1 wide. Above deckY + 11.8 the tube has ended
            // and the root would be of a negative number, hence the clamp to 0.
            const float z = std::sqrt(std::max(0.0f, kTubeRadius * kTubeRadius - (y - deckY + 1.2f) * (y - deckY + 1.2f)));
            p.Box({-0.4f, y, side * (z + (kTubeRadius + 1 - z) / 2 + 0.8f)}, {0.8f, 2.6f, kTubeRadius + 1 - z}, face);
        }
    // Cedars on the slopes.
    for (int i = 0; i < 30; ++i) {
        // Even trees go to -z and odd ones to +z. The range of 15 to 40 stays on the hill's flat
        // top, which ends at 41, and the base is sunk by 0.5 so no trunk floats.
        const float z = d.Range(15, 40) * (i % 2 ? 1.0f : -1.0f);
        Cedar(p, {d.Range(2, kPanelLength - 2), top - 0.5f, z}, d.Range(6, 10), kCedar);
    }
}

// One side of the bridge, with its chords along x at the given z. Its heights start from the deck,
// not from the ground.
void Truss(Pieces& p, float z) {
    const Color steel = Rgb(178, 64, 48);
    const float y0 = -kGroundY + 0.2f, h = 7.6f;
    p.Box({kPanelLength / 2, y0 + h, z}, {kPanelLength, 0.5f, 0.5f}, steel);
    p.Box({kPanelLength / 2, y0 + 0.2f, z}, {kPanelLength, 0.6f, 0.5f}, steel);
    for (float x = 0; x < kPanelLength; x += 7.5f) {
        p.Box({x, y0 + h / 2, z}, {0.35f, h, 0.35f}, steel);
        const float len = std::sqrt(7.5f * 7.5f + h * h);
        const float angle = std::atan2(h, 7.5f) * 180 / kPi;
        // The diagonal is centred in its bay and spans it corner to corner: 7.5 by 7.6 gives a
        // length of about 10.7 at about 45 degrees.
        p.Box({x + 3.75f, y0 + h / 2, z}, {len, 0.3f, 0.3f}, Shade(steel, -0.1f), Quat::Euler(0, 0, angle));
    }
}

}  // namespace

void BuildFieldGround(Transform* panel) {
    auto mesh = Shared("Line/Ground/Field", [] {
        Pieces p;
        // Each mesh has its own Dice with a fixed seed, so its look does not depend on which other
        // meshes were built before. Within it the order of the calls matters: one more draw early
        // on moves everything after it.
        Dice d(41);
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(118, 156, 80));
        Paddies(p, d, 11, 95);
        for (float side : {-1.0f, 1.0f}) {
            // The track overlaps the first row of plots, so it is set higher: its top is at 0.12,
            // the plots' at 0.08 and the ground's at 0.
            Patch(p, {kPanelLength / 2, 0.02f, side * 11.5f}, {kPanelLength, 0.1f, 2.5f}, Rgb(168, 150, 118));
            Farmhouse(p, {d.Range(10, 60), 0, side * d.Range(28, 45)}, d);
            for (int i = 0; i < 6; ++i) Tree(p, {d.Range(0, kPanelLength), 0, side * d.Range(55, 120)}, d.Range(7, 11), kLeaves, d);
        }
        return p.Build("Ground Field");
    });
    Ground("GroundField", panel, mesh);
}

void BuildMountainGround(Transform* panel) {
    auto mesh = Shared("Line/Ground/Mountain", [] {
        Pieces p;
        Dice d(51);
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(84, 124, 66));
        const Color hill = Rgb(78, 128, 62);
        for (float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < 4; ++i) {
                const Vec3 c{d.Range(0, kPanelLength), 0, side * d.Range(30, 70)};
                const Vec3 size{d.Range(34, 52), d.Range(26, 52), d.Range(30, 46)};
                // Adding side * 10 keeps the tint seeds of the two sides apart: -10 to -7 on one,
                // 10 to 13 on the other.
                p.Sphere(c, size, Vary(hill, i + static_cast<int>(side * 10), 0.1f), 12);
                for (int k = 0; k < 8; ++k) {
                    // r is a share of the hill's full width, where 0.5 would be its rim; stopping
                    // at 0.42 keeps the cedars off the steep edge.
                    const float a = d.Range(0, 2 * kPi), r = d.Range(0.1f, 0.42f);
                    const Vec3 at{c.x + std::cos(a) * size.x * r, 0, c.z + std::sin(a) * size.z * r};
                    // Height of the ellipsoid's surface at that share. With size.y = 40 and r =
                    // 0.3 it is 20 * sqrt(1 - 0.36) = 16, and the cedar starts at 15, sunk by 1 so
                    // it does not hang over the slope.
                    const float rise = size.y * 0.5f * std::sqrt(std::max(0.0f, 1 - 4 * r * r));
                    Cedar(p, at + Vec3{0, rise - 1, 0}, d.Range(6, 10), kCedar);
                }
            }
            for (float x = 1; x < kPanelLength; x += d.Range(2.5f, 4.5f)) Cedar(p, {x, 0, side * d.Range(12, 24)}, d.Range(7, 12), kCedar);
        }
        // The snow-capped cone, far off on the sea side.
        p.Cone({45, 32, 70}, 52, 64, Rgb(104, 124, 150), 20);
        // Shares its tip with the mountain at 64 but is wider: at its lower edge, 47, the
        // mountain's radius is about 13.8 and the snow's 17.5, so the snow covers the rock.
        p.Cone({45, 55.5f, 70}, 17.5f, 17, Rgb(248, 250, 252), 20);
        return p.Build("Ground Mountain");
    });
    Ground("GroundMountain", panel, mesh);
}

// The land side of the coast (+z) between x0 and x1: pines by the line and a row of houses behind them.
void Coast(Pieces& p, Dice& d, float x0, float x1) {
    for (float x = x0 + 2; x < x1; x += d.Range(4, 7)) Cedar(p, {x, 0, d.Range(13, 24)}, d.Range(6, 9), Rgb(56, 100, 60));
    for (float x = x0; x < x1;) {
        const float w = d.Range(6, 9);
        // The width is drawn before the test, and a house that would cross x1 ends the row: at x =
        // 24 a width of 7 does not fit before 30. This keeps the two stretches of coast from
        // running into each other.
        if (x + w > x1) break;
        House(p, {x + w / 2, 0, d.Range(34, 46)}, {w, d.Range(3.5f, 6), 6.5f}, Rgb(236, 232, 220), kRoofSlate, true);
        x += w + d.Range(3, 8);
    }
}

// The sea lies on the right of the line (-z), where most coastal stretches' cameras look; the land, with its
// pines, houses and hills, on the left.
void BuildSeaSideGround(Transform* panel) {
    // From here to the panel's end the boats and the coast are child objects of their own, so they
    // can be switched without touching the ground mesh, which carries the coast only up to one
    // unit before this.
    constexpr float kMaskStart = 31;
    auto mesh = Shared("Line/Ground/SeaSide", [] {
        Pieces p;
        Dice d(61);
        Patch(p, {kPanelLength / 2, -0.4f, 70}, {kPanelLength, 0.4f, 160}, Rgb(120, 150, 90));
        Patch(p, {kPanelLength / 2, -0.4f, -6}, {kPanelLength, 0.4f, 12}, Rgb(214, 200, 160));
        p.Box({kPanelLength / 2, 1.4f, -12.5f}, {kPanelLength, 3.2f, 1.2f}, Rgb(196, 192, 182));
        for (float x = 1; x < kPanelLength; x += 2.2f)
            p.Sphere({x, 0.4f, -14.6f + d.Range(-0.4f, 0.4f)}, {1.8f, 1.4f, 1.8f}, Vary(Rgb(170, 168, 160), static_cast<int>(x)), 6);
        Coast(p, d, 0, kMaskStart - 1);
        for (float x = 0; x < kPanelLength; x += d.Range(8, 14)) Tree(p, {x, 0, d.Range(60, 90)}, d.Range(6, 9), kLeaves, d);
        p.Sphere({40, -6, 120}, {160, 50, 60}, Rgb(92, 132, 84), 12);
        // Islands on the horizon.
        p.Sphere({20, -2, -170}, {70, 26, 40}, Rgb(96, 132, 96), 12);
        p.Sphere({60, -3, -220}, {50, 18, 30}, Rgb(110, 140, 110), 10);
        p.Box({22, 6, -168}, {1.4f, 8, 1.4f}, Rgb(246, 246, 240));
        return p.Build("Ground SeaSide");
    });
    GameObject* g = Ground("GroundSeaSide", panel, mesh);
    // The surface begins at z = -10, behind the sea wall at -12.5, so no gap shows at the wall's
    // foot. It reaches to -280, beyond both islands.
    Water(g, "Sea", {kPanelLength / 2, -0.2f, -145}, {kPanelLength, 1, 270});
    auto boats = Shared("Line/Ground/SeaSide/Mask1", [] {
        Pieces p;
        Dice d(63);
        for (float x = kMaskStart + 4; x < kPanelLength; x += d.Range(9, 14)) {
            // The hull is 0.8 high and centred at 0.1, so its bottom is at -0.3, just under the
            // water at -0.2.
            const Vec3 at{x, 0.1f, -d.Range(20, 34)};
            p.Box(at, {5, 0.8f, 1.8f}, Rgb(240, 240, 234));
            p.Box(at + Vec3{-0.6f, 0.8f, 0}, {1.8f, 0.9f, 1.3f}, Rgb(60, 100, 150));
        }
        return p.Build("SeaSide mask 1");
    });
    auto land = Shared("Line/Ground/SeaSide/Mask2", [] {
        Pieces p;
        Dice d(62);
        // A separate seed from the main mesh, so this stretch does not repeat the houses and pines
        // of the first one.
        Coast(p, d, kMaskStart, kPanelLength);
        return p.Build("SeaSide mask 2");
    });
    MeshObject("LandmarkMask1", &g->transform(), boats);
    MeshObject("LandmarkMask2", &g->transform(), land);
}

void BuildTunnelGround(Transform* panel) {
    auto mesh = Shared("Line/Ground/Tunnel", [] {
        Pieces p;
        Patch(p, {kPanelLength / 2, -0.4f, 0}, {kPanelLength, 0.4f, 300}, Rgb(80, 116, 64));
        TunnelHill(p);
        return p.Build("Ground Tunnel");
    });
    GameObject* g = Ground("GroundTunnel", panel, mesh);
    // The offset cancels the ground's own, so the tube's heights count from the deck.
    MeshObject("Tube", &g->transform(), TubeMesh(), {}, {0, -kGroundY, 0});
    auto lamps = Shared("Line/Tunnel/Lamps", [] {
        Pieces p;
        for (float x = 3; x < kPanelLength; x += 6) {
            // Hangs 0.3 under the crown, which is at 11.8. The wall lamps sit halfway between two
            // of these along the line, and at their height of 4.5 the wall is about 11.7 out, so
            // at 11.4 they are just inside it.
            p.Box({x, kTubeRadius - 1.5f, 0}, {1.6f, 0.15f, 0.5f}, Rgb(255, 236, 180));
            for (float side : {-1.0f, 1.0f}) p.Box({x + 3, 4.5f, side * (kTubeRadius - 1.6f)}, {1.2f, 0.3f, 0.15f}, Rgb(255, 214, 140));
        }
        return p.Build("Tunnel lamps");
    });
    // A separate object because the lamps need the glow material, which the ground's two do not
    // include.
    GameObject* l = MeshObject("Lamps", &g->transform(), lamps, {GlowMaterial()}, {0, -kGroundY, 0});
    l->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // The dark of the tunnel over the deck: a shade just above the rails, under the train.
    auto shade = Shared("Line/Tunnel/Shade", [] { return engine::MeshBuilder::Plane(kPanelLength, 2 * kDeckHalfWidth, 1, 1); });
    auto dark = engine::MaterialLibrary::Get("Line/TunnelShade", [] {
        return engine::Material::Create("Unlit/Transparent", Color{0.02f, 0.02f, 0.04f, 0.62f}, "Line/TunnelShade");
    });
    GameObject* s = MeshObject("Shade", &g->transform(), shade, {dark}, {kPanelLength / 2, 0.3f - kGroundY, 0});
    // The plane covers the whole deck and would otherwise throw its own shadow on it.
    s->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // Covers the full length and width of the deck, from 1 below it to 7 above, so what runs along
    // the deck stays inside for the whole panel.
    GameObject* trigger = TriggerBox("TunnelTrigger", &g->transform(), {kPanelLength / 2, 3 - kGroundY, 0},
                                     {kPanelLength, 8, 2 * kDeckHalfWidth});
    trigger->AddComponent<TunnelController>();
}

void BuildRiverGround(Transform* panel) {
    auto mesh = Shared("Line/Ground/River", [] {
        Pieces p;
        Dice d(81);
        // The bed's top is at -2, well under the water at -0.3, and its edges at 75 run in under
        // the levees.
        Patch(p, {kPanelLength / 2, -2.4f, 0}, {kPanelLength, 0.4f, 150}, Rgb(70, 84, 70));
        for (float side : {-1.0f, 1.0f}) {
            Patch(p, {kPanelLength / 2, -0.4f, side * 110}, {kPanelLength, 0.4f, 70}, Rgb(120, 156, 84));
            // Grassy levees with a path on top.
            p.Box({kPanelLength / 2, 1.2f, side * 76}, {kPanelLength, 3.2f, 10}, Rgb(104, 150, 74));
            Patch(p, {kPanelLength / 2, 2.8f, side * 76}, {kPanelLength, 0.05f, 2.2f}, Rgb(176, 160, 128));
            for (float x = 4; x < kPanelLength; x += d.Range(8, 14)) Tree(p, {x, 0, side * d.Range(84, 100)}, d.Range(6, 9), kLeaves, d);
            // The trusses stand 1.2 outside the deck's edge on both sides, clear of what runs on
            // it.
            Truss(p, side * (kDeckHalfWidth + 1.2f));
        }
        // A few boats on the water.
        for (int i = 0; i < 3; ++i) {
            const Vec3 at{d.Range(5, 70), 0.25f, (i % 2 ? 1.0f : -1.0f) * d.Range(22, 60)};
            p.Box(at, {5, 0.8f, 1.8f}, Rgb(236, 236, 230));
            p.Box(at + Vec3{-0.8f, 0.8f, 0}, {1.8f, 0.9f, 1.3f}, Rgb(60, 90, 140));
        }
        return p.Build("Ground River");
    });
    GameObject* g = Ground("GroundRiver", panel, mesh);
    Water(g, "River", {kPanelLength / 2, -0.3f, 0}, {kPanelLength, 1, 142});
}

}  // namespace scenes::line
