/*
 * A scene that puts the renderer's features side by side: one object per shader, instanced
 * pillars, fog, shadows, particles, world-space text and a canvas with a working button.
 * Registering it only stores a builder; when that runs, it makes the controls object first, then
 * the world, then the canvas, whose button needs the controls. A press travels from the button to
 * RenderTestControls, which counts it, plays a sound and rewrites the label, and
 * RenderTestSoundPresses reads the count from outside.
 */
#include "scenes/RenderTest.h"

#include <memory>
#include <string>

#include "engine/audio/EffectPlayer.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "state/SceneIds.h"

namespace scenes {

namespace {

using namespace engine;

// The fog densities the game moves between: a clear stretch and the thickest fog.
constexpr float kClearFog = 0.003f;
// With the usual exponential squared formula, exp(-(density * distance)^2), an object 99 units
// away keeps about 92% of its own colour at 0.003 and about 2% at 0.02.
constexpr float kThickFog = 0.02f;

// Counts presses and lets F flip the fog, so the extremes can be compared by eye.
class RenderTestControls : public Component {
public:
    int presses = 0;
    // Empty until BuildCanvas has made the button's label, so Press checks it before writing.
    Ref<ui::Text> label;

    void Press() {
        // Counted before the label is written, so the first press shows ×1. The count rises
        // whether or not the sound could be played.
        ++presses;
        EffectPlayer::Get().Play("SE/Pomral/fcoin");
        if (auto* l = label.get()) l->SetText("Sound \u00d7" + std::to_string(presses));
    }
    void Update() override {
        // The 0.01 limit lies between the two densities, so the test needs no exact float
        // comparison. GetKeyDown is true only in the frame the key goes down, so holding F flips
        // the fog once.
        if (Input::GetKeyDown(Key::F))
            RenderSettings::fogDensity() = RenderSettings::fogDensity() < 0.01f ? kThickFog : kClearFog;
    }
};

// Turns the GamingRGB sphere and the silhouette so their shading shows.
class Spin : public Component {
public:
    // At 40 a full turn takes 9 seconds at any frame rate, since Update scales by deltaTime. A
    // negative value turns the other way.
    float degreesPerSecond = 40;
    void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }
};

// The position is local to the parent, or a world position when there is none. Mesh and material
// are shared pointers, so callers can give the same ones to many objects.
GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       Vec3 position, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    g->AddComponent<MeshFilter>(std::move(mesh));
    g->AddComponent<MeshRenderer>(std::move(material));
    return g;
}

// Integer division turns a pixel into a cell index, and the parity of the two indices added picks
// the colour. With 8 cells each is 8 pixels wide: pixel (9, 0) gives 1 + 0, odd, so `a`, while (0,
// 0) gives `b`. A count that does not divide 64 makes cells of uneven width.
std::shared_ptr<Texture2D> Checker(Color a, Color b, int cells) {
    const int size = 64;
    auto tex = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->SetPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? a : b);
    // Point filtering keeps the cell edges hard; blending would smear them.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> Ripples() {
    const int size = 64;
    auto tex = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // `w` runs from 0 to 1 and moves the colour between a darker and a lighter blue. The
            // inner sine shifts the phase by up to 2 radians along y, which bends the straight
            // stripes. Across 64 pixels the outer wave makes about 4 cycles and the inner about 2,
            // so opposite edges nearly meet when the picture is tiled.
            const float w =
                0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.39f + std::sin(static_cast<float>(y) * 0.2f) * 2);
            tex->SetPixel(x, y, Color{0.15f + 0.2f * w, 0.45f + 0.25f * w, 0.75f + 0.2f * w, 1});
        }
    // SetPixel changes the pixels on the CPU side; Apply sends them to the GPU, so it has to come
    // after the loop.
    tex->Apply();
    return tex;
}

// Both anchors sit on one point, so sizeDelta is the real size and does not stretch with the
// parent. An anchor of {0.5, 1} means the top centre, where a negative y moves down.
ui::RectTransform& Place(GameObject* g, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = ui::RectTransform::Of(*g);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
}

ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 anchor,
                Vec2 position, Vec2 box, Color color) {
    GameObject* g = GameObject::Create(name, parent);
    Place(g, anchor, position, box);
    auto* t = g->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    // The button's label covers most of the button, so it must not catch the press itself.
    t->raycastTarget = false;
    return t;
}

// Text that stands on the track: widgets with no canvas above them are drawn in the world, here at a
// hundredth of a unit per canvas unit.
ui::Text* PlateText(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 position,
                    Vec2 box, Color color) {
    GameObject* g = GameObject::Create(name, parent);
    auto& rt = ui::RectTransform::Of(*g);
    rt.sizeDelta = box;
    // With no canvas there is nothing to anchor to, so the plain local position is used. The
    // scaling comes from the parent: under the 0.01 panel, {0, 30} lands 0.3 units above the
    // board's centre and a 420 wide box spans 4.2 units.
    g->transform().localPosition = {position.x, position.y, 0};
    auto* t = g->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

void BuildStationPlate() {
    GameObject* station = GameObject::Create("StationPanel");
    station->transform().localPosition = {3.2f, 0, 15};
    auto white = Material::Create("Standard", Color{0.96f, 0.96f, 0.94f, 1}, "Plate");
    auto pole = Material::Create("Standard", Color{0.3f, 0.3f, 0.32f, 1}, "Pole");
    MeshObject("Board", MeshBuilder::Box({4.4f, 1.7f, 0.12f}), white, {0, 2.6f, 0}, &station->transform());
    auto poleMesh = MeshBuilder::Cylinder(0.07f, 1.8f, 10);
    // At 1.8 high and centred at 0.9 the poles stand on the ground and reach just past the board's
    // lower edge at 1.75, so no gap shows. The z of 0.1 puts them behind the board as the camera
    // sees it.
    MeshObject("PoleL", poleMesh, pole, {-1.8f, 0.9f, 0.1f}, &station->transform());
    MeshObject("PoleR", poleMesh, pole, {1.8f, 0.9f, 0.1f}, &station->transform());
    GameObject* panel = GameObject::Create("Panel", &station->transform());
    // The board's front face is at z -0.06, so the text floats 0.02 in front of it, on the
    // camera's side. On the same plane the two would flicker.
    panel->transform().localPosition = {0, 2.6f, -0.08f};
    panel->transform().localScale = {0.01f, 0.01f, 0.01f};
    const Color ink{0.1f, 0.1f, 0.15f, 1};
    PlateText("StationName", &panel->transform(), "東　京", 80, {0, 30}, {420, 100}, ink);
    PlateText("KanaName", &panel->transform(), "とうきょう / Tokyo", 28, {0, -30}, {420, 40}, ink);
    PlateText("NextName", &panel->transform(), "品川", 26, {150, -65}, {120, 30}, Color{0.1f, 0.35f, 0.8f, 1});
    PlateText("PrevName", &panel->transform(), "", 26, {-150, -65}, {120, 30}, Color{0.1f, 0.35f, 0.8f, 1});
}

void BuildWorld() {
    RenderSettings::fog() = true;
    RenderSettings::fogMode() = FogMode::ExponentialSquared;
    RenderSettings::fogColor() = Color{0.78f, 0.82f, 0.88f, 1};
    // These settings are global, not part of the scene's objects. Starting from the clear value
    // makes the first press of F switch to thick fog.
    RenderSettings::fogDensity() = kClearFog;
    RenderSettings::ambientLight() = Color{0.36f, 0.38f, 0.44f, 1};
    // The far boxes, about 99 units from the camera, lie beyond this distance, while the test
    // objects near the origin lie within it.
    QualitySettings::shadowDistance() = 60;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 4.8f, -9};
    cam->transform().localRotation = Quat::Euler(14, 0, 0);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 400;
    camera->clearFlags = CameraClearFlags::Skybox;

    GameObject* sun = GameObject::Create("White Light");
    sun->transform().localRotation = Quat::Euler(50, -35, 0);
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color{1, 0.97f, 0.9f, 1};
    light->intensity = 1.0f;
    light->shadows = LightShadows::Hard;
    light->shadowStrength = 0.8f;

    auto ground = Material::Create("Standard", Color{0.50f, 0.62f, 0.45f, 1}, "Ground");
    ground->SetFloat("_Glossiness", 0.05f);
    MeshObject("Ground", MeshBuilder::Plane(40, 400, 4, 40), ground, {0, 0, 180});

    // Lit boxes of one material and mesh down both sides: one instanced draw.
    auto pillar = Material::Create("Standard", Color{0.85f, 0.80f, 0.72f, 1}, "Pillar");
    // Made once, outside the loop: a mesh or material of its own for each pillar would stop them
    // being drawn together. The loop places 12 pairs, from z 4 to z 114.
    auto pillarMesh = MeshBuilder::Box({1, 3, 1});
    GameObject* pillars = GameObject::Create("Pillars");
    for (int i = 0; i < 12; ++i)
        for (float side : {-6.0f, 6.0f})
            MeshObject("Pillar", pillarMesh, pillar, {side, 1.5f, 4.0f + 10.0f * static_cast<float>(i)},
                       &pillars->transform());

    // One object for every shader.
    MeshObject("StandardBox", MeshBuilder::Box({1.6f, 1.6f, 1.6f}),
               Material::Create("Standard", Color{0.85f, 0.18f, 0.15f, 1}), {-3, 0.8f, 3});
    auto gaming = MeshObject("GamingRGBSphere", MeshBuilder::Sphere(0.9f, 24, 16),
                             Material::Create("Custom/GamingRGB", Color::White()), {0, 0.9f, 3});
    // The spin is about the y axis, so on a plain sphere it shows only through shading that
    // depends on the object's orientation.
    gaming->AddComponent<Spin>();
    auto silhouette = MeshObject("SilhouetteCylinder", MeshBuilder::Cylinder(0.6f, 1.8f, 20),
                                 Material::Create("Unlit/UnlitShadow", Color{0.9f, 0.7f, 0.2f, 1}), {3, 0.9f, 3});
    silhouette->AddComponent<Spin>()->degreesPerSecond = -25;
    MeshObject("UnlitColorBox", MeshBuilder::Box({1.2f, 1.2f, 1.2f}),
               Material::Create("Unlit/Color", Color{0.1f, 0.3f, 0.95f, 1}), {-3, 0.6f, 8});
    auto texMat = Material::Create("Unlit/Texture", Color::White());
    texMat->mainTexture = Checker(Color{0.95f, 0.95f, 0.95f, 1}, Color{0.1f, 0.1f, 0.12f, 1}, 8);
    auto texQuad = MeshObject("TextureQuad", MeshBuilder::Quad(2, 2), texMat, {0, 1.2f, 9});
    texQuad->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    auto glass = Material::Create("Unlit/Transparent", Color{1, 0.4f, 0.8f, 0.45f});
    MeshObject("TransparentQuad", MeshBuilder::Quad(1.8f, 1.8f), glass, {3, 1.1f, 8.5f});

    auto water = Material::Create("Custom/Water", Color::White(), "Water");
    water->mainTexture = Ripples();
    // Over a plane of 3 by 60, 2 by 20 repeats make each tile 1.5 units wide and 3 long.
    water->mainTextureScale = {2, 20};
    water->SetFloat("_FlowSpeedX", 0.0f);
    water->SetFloat("_FlowSpeedY", -0.6f);
    // Raised 0.02 above the ground plane, since two surfaces at the same height would flicker.
    MeshObject("Water", MeshBuilder::Plane(3, 60), water, {-10, 0.02f, 30});

    GameObject* sparkles = GameObject::Create("Sparkles");
    sparkles->transform().localPosition = {0, 2.6f, 3};
    auto* ps = sparkles->AddComponent<ParticleSystem>();
    ps->loop = true;
    // With lifetimes of 0.6 to 1.2 seconds, 30 a second keeps roughly 18 to 36 particles alive at
    // once.
    ps->rateOverTime = 30;
    ps->startLifetime = FloatRange(0.6f, 1.2f);
    ps->startSpeed = FloatRange(0.5f, 1.5f);
    ps->startSize = FloatRange(0.1f, 0.25f);
    ps->startColor = Color{1, 0.85f, 0.3f, 1};
    ps->SetSharedMaterial(Material::Create("Particles/Additive", Color::White()));

    BuildStationPlate();

    // Far boxes: the fog swallows them when it is thick.
    auto far = Material::Create("Standard", Color{0.95f, 0.55f, 0.1f, 1}, "Far");
    auto farMesh = MeshBuilder::Box({4, 6, 4});
    // Four boxes at x -9, -3, 3 and 9, with y 3 as half their height so they stand on the ground.
    for (int i = 0; i < 4; ++i) MeshObject("FarBox", farMesh, far, {-9.0f + 6.0f * static_cast<float>(i), 3, 90});
}

void BuildCanvas(RenderTestControls* controls) {
    ui::ColorGradient gold;
    gold.name = "RenderTestGold";
    gold.topLeft = gold.topRight = Color{1, 0.95f, 0.4f, 1};
    gold.bottomLeft = gold.bottomRight = Color{1, 0.45f, 0.05f, 1};
    // The title further down asks for this gradient by name, so it is registered first and the two
    // names must match.
    ui::ColorGradient::Register(gold);

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->layer = LayerMask::UI;
    canvasObj->AddComponent<ui::Canvas>();
    ui::RectTransform::Of(*canvasObj);
    Transform* root = &canvasObj->transform();

    GameObject* band = GameObject::Create("TitleBand", root);
    // Centred 190 below the top edge and 300 high, the band spans 40 to 340, which covers the two
    // station names at 150 and the title at 280.
    Place(band, {0.5f, 1}, {0, -190}, {1080, 300});
    band->AddComponent<ui::Image>()->color = Color{0.05f, 0.08f, 0.2f, 0.75f};
    band->GetComponent<ui::Image>()->raycastTarget = false;

    Label("Tokyo", root, "東京", 120, {0.5f, 1}, {-220, -150}, {400, 160}, Color::White());
    Label("ShinYokohama", root, "しんよこはま", 64, {0.5f, 1}, {200, -150}, {520, 100}, Color{0.9f, 0.95f, 1, 1});
    GameObject* title = GameObject::Create("Title", root);
    Place(title, {0.5f, 1}, {0, -280}, {1000, 100});
    auto* rich = title->AddComponent<ui::RichText>();
    rich->text = "Station <b>Dash</b> render test";
    rich->fontSize = 64;
    rich->alignment = ui::TextAnchor::MiddleCenter;
    rich->raycastTarget = false;
    rich->SetColorGradientPreset("RenderTestGold");

    GameObject* button = GameObject::Create("SoundButton", root);
    Place(button, {0.5f, 0}, {0, 180}, {520, 160});
    auto* img = button->AddComponent<ui::Image>();
    img->color = Color{0.15f, 0.55f, 0.25f, 1};
    auto* b = button->AddComponent<ui::Button>();
    // Kept in the controls so that Press can rewrite this same label.
    controls->label =
        Label("Label", &button->transform(), "Sound", 64, {0.5f, 0.5f}, {0, 0}, {500, 140}, Color::White());
    // The listener holds a Ref, not the bare pointer, and looks it up at each press; if the
    // controls are gone, the press does nothing.
    Ref<RenderTestControls> owner(controls);
    b->onClick.AddListener([owner] {
        if (auto* c = owner.get()) c->Press();
    });
}

}  // namespace

// Nothing is built at this point. The lambda captures nothing, so each run of it makes a fresh set
// of objects with the count back at 0.
void RegisterRenderTestScene() {
    Engine::RegisterScene(SceneId::kRenderTest, [] {
        GameObject* controlsObj = GameObject::Create("RenderTestControls");
        auto* controls = controlsObj->AddComponent<RenderTestControls>();
        BuildWorld();
        BuildCanvas(controls);
    });
}

// Passing true includes inactive objects in the search. A result of 0 can mean either no presses
// yet or no controls object, so it does not prove that the scene is loaded.
int RenderTestSoundPresses() {
    auto* c = GameObject::FindObjectOfType<RenderTestControls>(true);
    return c ? c->presses : 0;
}

}  // namespace scenes
