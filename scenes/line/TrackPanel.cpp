// The track panel: the viaduct deck with its tracks and overhead wiring, the gate, the eight grounds below, the
// station and the landmarks. Every panel of the run's track is a copy of it; the title stands two of them.
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "route/StageGate.h"
#include "scenes/line/LineLayout.h"
#include "scenes/line/GroundParts.h"
#include "scenes/line/LineKit.h"

namespace scenes::line {

namespace {

const Color kDeck = Rgb(200, 196, 186);
const Color kSeam = Rgb(172, 168, 158);
const Color kBed = Rgb(110, 110, 115);
const Color kSleeper = Rgb(128, 126, 122);
const Color kFarSleepers = Rgb(86, 85, 85);
const Color kRail = Rgb(196, 200, 210);
const Color kRailTop = Rgb(246, 247, 250);
const Color kWall = Rgb(238, 237, 230);
const Color kMast = Rgb(128, 138, 136);
const Color kWire = Rgb(52, 54, 58);
const Color kPier = Rgb(184, 180, 170);

// The tracks' beds and sleepers come in lengths of the panel, each drawn on its own: those behind the camera
// are left out, and far ones are drawn plainer.
constexpr int kTrackSections = 5;
constexpr float kTrackSection = kPanelLength / kTrackSections;
// Beyond this the sleepers are less than about a pixel apart in the run's views: their rows only flicker
// there, and each one costs as much to draw as a near one.
constexpr float kSleepersSeenTo = 60;

// The bed and sleepers of the track at `z` from x0 to x1 along the panel, placed from x0.
void TrackBed(Pieces& p, float z, float x0, float x1) {
    // The slab bed in lengths that were poured apart, each its own shade; sleepers weathered one by one.
    const int n0 = static_cast<int>(z * 7);
    int n = n0 + static_cast<int>(kPanelLength / 5);
    for (float x = 0.35f; x < kPanelLength; x += 0.7f, ++n)
        if (x >= x0 && x < x1) p.Block({x - x0, 0.1f, z}, {0.24f, 0.07f, 2.2f}, Vary(kSleeper, n * 31, 0.1f));
    n = n0;
    for (float x = 0; x < kPanelLength; x += 5, ++n)
        if (x >= x0 && x < x1) p.Block({x - x0 + 2.5f, 0.04f, z}, {5, 0.08f, 2.5f}, Vary(kBed, n, 0.07f));
}

// The same length seen from afar: the row of sleepers one long block, of the shade their lit tops and the
// shaded fronts between them make together at that distance in the run's light.
void FarTrackBed(Pieces& p, float z) {
    p.Block({kTrackSection / 2, 0.1f, z}, {kTrackSection, 0.07f, 2.2f}, kFarSleepers);
    p.Block({kTrackSection / 2, 0.04f, z}, {kTrackSection, 0.08f, 2.5f}, kBed);
}

void Rails(Pieces& p, float z) {
    for (float side : {-0.72f, 0.72f}) {
        p.Block({kPanelLength / 2, 0.19f, z + side}, {kPanelLength, 0.12f, 0.1f}, kRail);
        p.Block({kPanelLength / 2, 0.255f, z + side}, {kPanelLength, 0.02f, 0.075f}, kRailTop);
    }
}

std::shared_ptr<engine::Mesh> TrackSectionMesh(int section) {
    return Shared("Line/Tracks/" + std::to_string(section), [section] {
        Pieces p;
        const float x0 = static_cast<float>(section) * kTrackSection;
        for (int lane = 1; lane <= 5; ++lane) TrackBed(p, LaneX(lane), x0, x0 + kTrackSection);
        return p.Build("Tracks " + std::to_string(section));
    });
}

// Starts at x = 0: every section's far mesh is the same one, drawn in one go.
std::shared_ptr<engine::Mesh> FarTrackSectionMesh() {
    return Shared("Line/Tracks/Far", [] {
        Pieces p;
        for (int lane = 1; lane <= 5; ++lane) FarTrackBed(p, LaneX(lane));
        return p.Build("Tracks far");
    });
}

void Gantry(Pieces& p, float x) {
    for (float side : {-1.0f, 1.0f}) {
        p.Block({x, 3.9f, side * (kDeckHalfWidth + 0.6f)}, {0.4f, 7.8f, 0.4f}, kMast);
        p.Block({x, 0.15f, side * (kDeckHalfWidth + 0.6f)}, {0.9f, 0.3f, 0.9f}, Shade(kMast, -0.2f));
    }
    p.Box({x, 7.45f, 0}, {0.35f, 0.45f, 2 * kDeckHalfWidth + 1.6f}, kMast);
    for (int lane = 1; lane <= 5; ++lane) p.Box({x, 6.7f, LaneX(lane)}, {0.07f, 1.1f, 0.07f}, kWire);
}

}  // namespace

std::shared_ptr<engine::Mesh> DeckMesh() {
    return Shared("Line/Deck", [] {
        Pieces p;
        // The concrete deck, with its edge beams and the joints across it.
        for (float side : {-1.0f, 1.0f})
            p.Box({kPanelLength / 2, -0.9f, side * (kDeckHalfWidth + 0.15f)}, {kPanelLength, 1.8f, 0.3f}, Shade(kDeck, 0.12f));
        for (float x = 2.5f; x < kPanelLength; x += 5)
            p.Block({x, 0.003f, 0}, {0.06f, 0.01f, 2 * kDeckHalfWidth - 0.8f}, kSeam);
        // Between the seams the concrete is a little lighter or darker from slab to slab.
        int slab = 0;
        for (float x = 0; x < kPanelLength; x += 5, ++slab)
            p.Block({x + 2.5f, 0.001f, 0}, {4.94f, 0.004f, 2 * kDeckHalfWidth - 0.8f}, Vary(kDeck, slab * 13, 0.05f));
        // The slab after what lies on it, as the sleepers go before their bed: what is drawn over a surface
        // already drawn is shaded twice, what is drawn under one fails the depth test at once.
        p.Box({kPanelLength / 2, -0.6f, 0}, {kPanelLength, 1.2f, 2 * kDeckHalfWidth}, kDeck);
        for (int lane = 1; lane <= 5; ++lane) Rails(p, LaneX(lane));
        // Low sound-barrier walls, with a post every couple of units.
        for (float side : {-1.0f, 1.0f}) {
            p.Block({kPanelLength / 2, 0.55f, side * kWallZ}, {kPanelLength, 1.1f, 0.3f}, kWall);
            p.Box({kPanelLength / 2, 1.13f, side * kWallZ}, {kPanelLength, 0.08f, 0.42f}, Shade(kWall, -0.1f));
            int n = 0;
            for (float x = 0; x < kPanelLength; x += 2.5f, ++n) {
                p.Block({x, 0.55f, side * (kWallZ - 0.17f)}, {0.12f, 1.1f, 0.06f}, Vary(Shade(kWall, -0.15f), n));
                // Each wall panel between two posts weathered on its own.
                p.Block({x + 1.25f, 0.5f, side * (kWallZ - 0.155f)}, {2.36f, 0.9f, 0.01f}, Vary(kWall, n * 17 + 5, 0.05f));
            }
        }
        for (float x = 0; x < kPanelLength; x += kGantrySpacing) Gantry(p, x);
        // Contact and messenger wires over every track.
        for (int lane = 1; lane <= 5; ++lane) {
            p.Box({kPanelLength / 2, 6.15f, LaneX(lane)}, {kPanelLength, 0.045f, 0.045f}, kWire);
            p.Box({kPanelLength / 2, 7.2f, LaneX(lane)}, {kPanelLength, 0.045f, 0.045f}, kWire);
        }
        // Piers down to the ground.
        for (float x = 12.5f; x < kPanelLength; x += 25) {
            p.Box({x, (kGroundY - 1.2f) / 2, 0}, {2.4f, -kGroundY - 1.2f, 7}, kPier);
            p.Box({x, -1.5f, 0}, {3, 0.6f, 2 * kDeckHalfWidth - 1}, Shade(kPier, -0.08f));
        }
        return p.Build("Deck");
    });
}

GameObject* BuildTrackPanel(const char* name, Transform* parent, Vec3 position) {
    GameObject* panel = GameObject::Create(name, parent);
    panel->transform().localPosition = position;
    // The panel's length, read from its collider's bounds; the collider itself takes no part in physics.
    auto* length = panel->AddComponent<engine::BoxCollider>(Vec3{kPanelLength, 1, 2 * kDeckHalfWidth},
                                                            Vec3{kPanelLength / 2, -0.5f, 0});
    length->SetEnabled(false);

    // The tracks' meshes are made before the deck's: draws of one material go out mesh by mesh in the order
    // the meshes were made, so the beds lie in the depth buffer first and the deck under them is shaded
    // only where it shows.
    for (int i = 0; i < kTrackSections; ++i) TrackSectionMesh(i);
    MeshObject("Deck", &panel->transform(), DeckMesh());
    for (int i = 0; i < kTrackSections; ++i) {
        GameObject* tracks = MeshObject("Tracks", &panel->transform(), TrackSectionMesh(i),
                                        {}, {static_cast<float>(i) * kTrackSection, 0, 0});
        auto* r = tracks->GetComponent<engine::MeshRenderer>();
        r->farMesh = FarTrackSectionMesh();
        r->farDistance = kSleepersSeenTo;
    }

    GameObject* gate = TriggerBox("GateCollider", &panel->transform(), {kGateStart + kGateDepth / 2, kGateHeight / 2 - 1, 0},
                                  {kGateDepth, kGateHeight, 2 * kDeckHalfWidth}, "StageGate");
    gate->AddComponent<StageGate>();

    BuildGrounds(&panel->transform());
    BuildStationPanel(&panel->transform());
    BuildLandmarks(&panel->transform());
    // With the sun's shadows on, only the train and what it meets cast: the line and its scenery receive.
    // Towers beside the line would put the whole deck in shade, and drawing every panel into the shadow map
    // cost as much again as the picture.
    for (auto* r : panel->GetComponentsInChildren<engine::Renderer>(true)) r->shadowCastingMode = engine::ShadowCastingMode::Off;
    return panel;
}

}  // namespace scenes::line

namespace scenes::line {

void BuildGrounds(Transform* panel) {
    BuildMegaCityGround(panel);
    BuildCityGround(panel);
    BuildTownGround(panel);
    BuildMountainGround(panel);
    BuildSeaSideGround(panel);
    BuildFieldGround(panel);
    BuildTunnelGround(panel);
    BuildRiverGround(panel);
}

}  // namespace scenes::line
