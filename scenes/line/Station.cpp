// The station of a station panel: platforms on both sides with their safety lines, canopies on pillars and
// the station sign with its four name plates (the dressing fills them).
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/line/GroundKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/line/LineKit.h"

namespace scenes::line {

namespace {

constexpr float kPlatformStart = 2, kPlatformEnd = 64;
constexpr float kPlatformInner = 7.6f, kPlatformOuter = 12.8f;
constexpr float kPlatformTop = 1.2f;
// The sign hangs at the edge of the left platform, inside the canopy's edge and under the wires, where every
// camera reads it; between two gantries.
constexpr float kSignX = 44;
constexpr float kSignZ = 5.8f;
constexpr float kSignY = 4.6f;

std::shared_ptr<engine::Mesh> StationMesh() {
    return Shared("Line/Station", [] {
        Pieces p;
        const float length = kPlatformEnd - kPlatformStart, mid = (kPlatformStart + kPlatformEnd) / 2;
        const float width = kPlatformOuter - kPlatformInner;
        for (float side : {-1.0f, 1.0f}) {
            const float zc = side * (kPlatformInner + width / 2);
            p.Box({mid, (kPlatformTop - 1.4f) / 2, zc}, {length, kPlatformTop + 1.4f, width}, Rgb(184, 184, 180));
            p.Box({mid, kPlatformTop + 0.005f, side * (kPlatformInner + 0.12f)}, {length, 0.02f, 0.22f}, Rgb(250, 250, 246));
            p.Box({mid, kPlatformTop + 0.008f, side * (kPlatformInner + 0.75f)}, {length, 0.02f, 0.4f}, Rgb(246, 200, 36));
            // Platform screen fence along the edge, and the canopy on its pillars.
            for (float x = kPlatformStart + 2; x < kPlatformEnd - 1; x += 6.2f)
                p.Box({x + 2.4f, kPlatformTop + 0.65f, side * (kPlatformInner + 0.35f)}, {4.6f, 1.3f, 0.12f}, Rgb(226, 232, 236));
            for (float x = kPlatformStart + 3; x < kPlatformEnd; x += 7.5f)
                p.Box({x, kPlatformTop + 2.3f, side * (kPlatformOuter - 1.5f)}, {0.35f, 4.6f, 0.35f}, Rgb(120, 128, 138));
            // The canopy covers the back of the platform only, leaving the sign in the open.
            p.Box({mid, kPlatformTop + 4.75f, side * (kPlatformOuter - 2.0f)}, {length, 0.3f, 4.8f},
                  Rgb(206, 210, 214));
            p.Box({mid, kPlatformTop + 4.45f, side * (kPlatformOuter - 4.4f)}, {length, 0.5f, 0.15f}, Rgb(40, 96, 170));
            // Benches and stair heads.
            for (float x = kPlatformStart + 8; x < kPlatformEnd; x += 16) {
                p.Box({x, kPlatformTop + 0.45f, side * (kPlatformOuter - 1.2f)}, {2.4f, 0.12f, 0.6f}, Rgb(70, 130, 200));
                p.Box({x + 6, kPlatformTop + 1.3f, side * (kPlatformInner + 2.8f)}, {4.5f, 2.6f, 1.8f}, Rgb(190, 196, 204));
            }
        }
        // The sign board on its two posts, facing the arriving train.
        // Lit from within, like the real ones: the board and its band ignore the sun.
        p.Box({kSignX + 0.08f, kSignY, kSignZ}, {0.14f, 3.36f, 8.16f}, Rgb(250, 250, 248), Quat::Identity(), 1);
        p.Box({kSignX + 0.02f, kSignY - 1.14f, kSignZ}, {0.16f, 0.66f, 8.16f}, Rgb(36, 96, 178), Quat::Identity(), 1);
        p.Box({kSignX + 0.1f, kSignY, kSignZ}, {0.1f, 3.6f, 8.4f}, Rgb(90, 96, 104));
        // Its post stands on the platform, outside the outer track, with an arm over the board.
        const float postZ = kPlatformInner + 1.2f;
        p.Box({kSignX + 0.12f, (kPlatformTop + kSignY) / 2, postZ}, {0.22f, kSignY - kPlatformTop, 0.22f}, Rgb(90, 96, 104));
        p.Box({kSignX + 0.12f, kSignY + 1.8f, (postZ + kSignZ) / 2}, {0.22f, 0.22f, postZ - kSignZ + 0.4f}, Rgb(90, 96, 104));
        return p.Build("Station");
    });
}

engine::ui::Text* Plate(const char* name, Transform* parent, const char* text, float size, engine::Vec2 at,
                        engine::Vec2 box, Color color) {
    GameObject* g = GameObject::Create(name, parent);
    engine::ui::RectTransform::Of(*g).sizeDelta = box;
    g->transform().localPosition = {at.x, at.y, 0};
    auto* t = g->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    t->wrap = false;
    // A long reading ("しんよこはま / Shin-Yokohama") shrinks to the board instead of running off it.
    t->enableAutoSizing = true;
    t->fontSizeMax = size;
    t->fontSizeMin = size * 0.5f;
    return t;
}

}  // namespace

void BuildStationPanel(Transform* panel) {
    GameObject* station = MeshObject("StationPanel", panel, StationMesh(), {LitMaterial(), GlowMaterial()});
    // The plates stand just in front of the board, read from the arriving train: 0.012 units per canvas unit,
    // turned to face -x.
    GameObject* plates = GameObject::Create("Panel", &station->transform());
    plates->transform().localPosition = {kSignX - 0.02f, kSignY, kSignZ};
    plates->transform().localRotation = Quat::Euler(0, 90, 0);
    plates->transform().localScale = {0.012f, 0.012f, 0.012f};
    const Color ink = Rgb(24, 26, 34), white = Rgb(250, 250, 250);
    // The reading and the romaji a third larger than a footnote: they read from the train, not only up close.
    Plate("StationName", &plates->transform(), "", 118, {0, 52}, {660, 130}, ink);
    Plate("KanaName", &plates->transform(), "", 58, {0, -40}, {660, 66}, ink);
    Plate("PrevName", &plates->transform(), "", 34, {-190, -95}, {260, 46}, white);
    Plate("NextName", &plates->transform(), "", 34, {190, -95}, {260, 46}, white);
    Plate("PrevArrow", &plates->transform(), "◀", 30, {-320, -95}, {40, 46}, white);
    Plate("NextArrow", &plates->transform(), "▶", 30, {320, -95}, {40, 46}, white);
}

}  // namespace scenes::line
