// One panel of the title's route preview, laid out like a track panel of the run: the viaduct deck, the gate
// "GateCollider", the eight grounds "GroundMegaCity" ... "GroundRiver", the station "StationPanel" with its
// name plates under "Panel", and the landmarks under "Landmark". The title's controller dresses it for one
// route-map entry.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/title/PreviewKit.h"
#include "scenes/title/TitleScene.h"

namespace scenes::title {

namespace {
using engine::GameObject;

const Color kDeck = Rgb(200, 196, 186);
const Color kBed = Rgb(110, 110, 115);
const Color kSleeper = Rgb(128, 124, 118);
const Color kRail = Rgb(214, 218, 226);
const Color kWall = Rgb(238, 236, 228);
const Color kMast = Rgb(128, 138, 136);

// All the panels share this one mesh. Heights count from the deck top at y = 0, and the three
// tracks are centred on z = -3, 0 and 3.
std::shared_ptr<engine::Mesh> DeckMesh() {
    return Shared("Title/Deck", [](Pieces& p) {
        const float mid = kPanelLength / 2;
        p.Box({mid, -0.6f, 0}, {kPanelLength, 1.2f, 2 * kDeckHalfWidth}, kDeck);
        // Joint lines rise 0.009 above the deck, enough not to share its surface. They run from x
        // = 3 to 57, so the 6-unit rhythm carries on into a panel set end to end with this one.
        for (float x = 3; x < kPanelLength; x += 6) p.Box({x, 0.004f, 0}, {0.08f, 0.01f, 11}, Shade(kDeck, -0.12f));
        for (float z : {-3.0f, 0.0f, 3.0f}) {
            // The track layers overlap slightly in height so that no gap shows: the bed ends at
            // 0.1, sleepers span 0.085 to 0.155 and rails start at 0.15.
            p.Box({mid, 0.05f, z}, {kPanelLength, 0.1f, 2.4f}, kBed);
            // The count restarts for each track, so the sleeper tints repeat across the three
            // tracks but vary along each.
            int n = 0;
            for (float x = 0.35f; x < kPanelLength; x += 0.7f, ++n)
                p.Box({x, 0.12f, z}, {0.24f, 0.07f, 2.1f}, Vary(kSleeper, n, 0.05f));
            for (float side : {-0.72f, 0.72f}) p.Box({mid, 0.22f, z + side}, {kPanelLength, 0.14f, 0.1f}, kRail);
        }
        for (float side : {-1.0f, 1.0f}) {
            p.Box({mid, 0.5f, side * (kDeckHalfWidth - 0.2f)}, {kPanelLength, 1.0f, 0.3f}, kWall);
            // The ribs, 0.06 thick and centred at 5.62, end exactly at the wall's inner face at
            // 5.65, so they stand out towards the track.
            for (float x = 1.25f; x < kPanelLength; x += 2.5f)
                p.Box({x, 0.5f, side * (kDeckHalfWidth - 0.38f)}, {0.1f, 1.0f, 0.06f}, Shade(kWall, -0.15f));
        }
        // Overhead wiring: a gantry every 20 units, wires over every track.
        for (float x = 10; x < kPanelLength; x += 20) {
            for (float side : {-1.0f, 1.0f})
                p.Box({x, 3.6f, side * (kDeckHalfWidth + 0.3f)}, {0.35f, 7.2f, 0.35f}, kMast);
            // The beam spans y = 6.8 to 7.2, flush with the mast tops. The droppers below reach
            // from inside the beam down to 5.85, the height of the wires, so changing one height
            // means changing the others.
            p.Box({x, 7.0f, 0}, {0.3f, 0.4f, 2 * kDeckHalfWidth + 1.2f}, kMast);
            for (float z : {-3.0f, 0.0f, 3.0f}) p.Box({x, 6.35f, z}, {0.06f, 1.0f, 0.06f}, Rgb(52, 54, 58));
        }
        for (float z : {-3.0f, 0.0f, 3.0f}) p.Box({mid, 5.85f, z}, {kPanelLength, 0.05f, 0.05f}, Rgb(52, 54, 58));
        // Piers down to the ground.
        for (float x = 15; x < kPanelLength; x += 30) {
            // Centre and height are derived so that the pier runs from the ground at -6 up to the
            // deck's underside at -1.2: centre -3.6, height 4.8. The cap below overlaps its top
            // 0.6.
            p.Box({x, (kGroundY - 1.2f) / 2, 0}, {2.2f, -kGroundY - 1.2f, 6}, Rgb(184, 180, 170));
            p.Box({x, -1.5f, 0}, {2.8f, 0.6f, 2 * kDeckHalfWidth - 1}, Rgb(170, 166, 158));
        }
    });
}

// The sign stands on the far platform facing the track, so the view from the near side reads it.
// Between two gantries (every 20 units from 10): no mast stands between the view and the board.
constexpr float kSignX = 23, kSignY = 3.6f, kSignZ = 8.2f;

std::shared_ptr<engine::Mesh> StationMesh() {
    return Shared("Title/Station", [](Pieces& p) {
        const float start = 4, end = 56, length = end - start, mid = (start + end) / 2;
        for (float side : {-1.0f, 1.0f}) {
            // Platforms start at 4.6, leaving 0.4 beside the outer track bed, which ends at 4.2.
            // `side` mirrors the whole layout, and zc is the middle of a platform's width.
            const float inner = 4.6f, outer = 10.5f, zc = side * (inner + outer) / 2;
            // Centred at 0.2 and 1.6 high, the platform has its top at y = 1; the posts, benches
            // and edge lines below take their heights from that.
            p.Box({mid, 0.2f, zc}, {length, 1.6f, outer - inner}, Rgb(188, 186, 180));
            p.Box({mid, 1.01f, side * (inner + 0.12f)}, {length, 0.02f, 0.22f}, Rgb(250, 250, 246));
            p.Box({mid, 1.02f, side * (inner + 0.7f)}, {length, 0.02f, 0.38f}, Rgb(246, 200, 36));
            // Only the far platform has a canopy: the view comes from this side, over the open platform.
            if (side > 0) {
                // Posts run from the platform at 1 to 5.4, ending just inside the canopy, whose
                // underside is at 5.35.
                for (float x = start + 3; x < end; x += 7.5f)
                    p.Box({x, 3.2f, side * (outer - 1.4f)}, {0.35f, 4.4f, 0.35f}, Rgb(120, 128, 138));
                p.Box({mid, 5.5f, side * (inner + outer) / 2 + 0.6f}, {length, 0.3f, outer - inner + 0.2f},
                      Rgb(206, 210, 214));
                p.Box({mid, 5.25f, side * (inner + 0.6f)}, {length, 0.4f, 0.15f}, Rgb(40, 96, 170));
            } else {
                for (float x = start + 6; x < end; x += 12)
                    p.Box({x, 2.2f, side * (outer - 1.6f)}, {0.25f, 2.4f, 0.25f}, Rgb(120, 128, 138));
            }
            // Benches stand at x = 12, 26, 40 and 54; the last reaches 55.2, still on the platform
            // that ends at 56.
            for (float x = start + 8; x < end; x += 14)
                p.Box({x, 1.45f, side * (outer - 1.2f)}, {2.4f, 0.12f, 0.6f}, Rgb(70, 130, 200));
        }
        // The sign board on two posts.
        p.Box({kSignX, kSignY, kSignZ + 0.08f}, {11, 3.4f, 0.12f}, Rgb(250, 250, 248));
        // The blue strip's front lies 0.04 nearer the track than the white board, so it covers the
        // board's lower part. Its offset of -1.25 matches the -125 of the neighbour-name plates.
        p.Box({kSignX, kSignY - 1.25f, kSignZ + 0.05f}, {11, 0.8f, 0.14f}, Rgb(36, 96, 178));
        // This backing sits behind the board and is 0.1 larger on every side, so only its rim
        // shows as a frame.
        p.Box({kSignX, kSignY, kSignZ + 0.16f}, {11.2f, 3.6f, 0.06f}, Rgb(90, 96, 104));
        for (float dx : {-4.8f, 4.8f})
            p.Box({kSignX + dx, 1.6f, kSignZ + 0.2f}, {0.22f, 1.6f, 0.22f}, Rgb(90, 96, 104));
    });
}

// Makes one line of text centred in `box`; `at` and `box` are in canvas units of the parent. A
// long name shrinks instead of wrapping, down to half of `size`, while a short one does not grow
// beyond it.
engine::ui::Text* Plate(const char* name, engine::Transform* parent, const char* text, float size, engine::Vec2 at,
                        engine::Vec2 box, Color color) {
    GameObject* g = GameObject::Create(name, parent);
    engine::ui::RectTransform::Of(*g).sizeDelta = box;
    g->transform().localPosition = {at.x, at.y, 0};
    auto* t = g->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    t->color = color;
    // The text takes no pointer hits.
    t->raycastTarget = false;
    t->wrap = false;
    t->enableAutoSizing = true;
    t->fontSizeMax = size;
    t->fontSizeMin = size * 0.5f;
    return t;
}

void BuildStation(engine::Transform* panel) {
    GameObject* station = MeshObject("StationPanel", panel, StationMesh());
    // Plates a hundredth of a unit per canvas unit, just in front of the board; a text faces -z as built.
    GameObject* plates = GameObject::Create("Panel", &station->transform());
    plates->transform().localPosition = {kSignX, kSignY, kSignZ - 0.02f};
    plates->transform().localScale = {0.01f, 0.01f, 0.01f};
    const Color ink = Rgb(24, 26, 34), white = Rgb(250, 250, 250);
    Plate("StationName", &plates->transform(), "", 140, {0, 66}, {1040, 150}, ink);
    Plate("KanaName", &plates->transform(), "", 64, {0, -48}, {1040, 72}, ink);
    Plate("PrevName", &plates->transform(), "", 46, {-280, -125}, {430, 64}, white);
    Plate("NextName", &plates->transform(), "", 46, {280, -125}, {430, 64}, white);
    Plate("PrevArrow", &plates->transform(), "◀", 40, {-515, -125}, {50, 64}, white);
    Plate("NextArrow", &plates->transform(), "▶", 40, {515, -125}, {50, 64}, white);
}
}  // namespace

GameObject* BuildPreviewPanel(const char* name, engine::Transform* parent, Vec3 position) {
    GameObject* panel = GameObject::Create(name, parent);
    // The panel's origin is its left end at deck height, not its middle, since the children are
    // laid out from x = 0 to kPanelLength.
    panel->transform().localPosition = position;
    GameObject* deck = MeshObject("Deck", &panel->transform(), DeckMesh());
    deck->layer = engine::LayerMask::Ground;
    // The collider matches the slab alone, with its top at y = 0; walls, masts and wires in the
    // same mesh have no collision here.
    deck->AddComponent<engine::BoxCollider>(Vec3{kPanelLength, 1.2f, 2 * kDeckHalfWidth},
                                            Vec3{kPanelLength / 2, -0.6f, 0});
    GameObject* gate = GameObject::Create("GateCollider", &panel->transform());
    gate->transform().localPosition = {22, 2, 0};
    BuildGrounds(&panel->transform());
    BuildStation(&panel->transform());
    // Landmarks are created inactive, so none shows until one is switched on.
    BuildLandmarks(&panel->transform());
    return panel;
}

}  // namespace scenes::title
