#include <array>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "WindowFixture.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"


using namespace engine;

namespace {

// Keeps its object moving in a circle, so a trail behind it always has new points.
class Spin : public Component {
public:
    void Update() override {
        angle += Time::deltaTime * 3;
        transform().localPosition = {std::cos(angle) * 2, 1, 4 + std::sin(angle) * 2};
    }
    float angle = 0;
};

GameObject* MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform().localPosition = at;
    g->AddComponent<MeshFilter>(std::move(mesh));
    g->AddComponent<MeshRenderer>(std::move(material));
    return g;
}

// Every part of the 3D path at once: sky, fog, soft shadows, lit and unlit shaders, instancing, a moving
// texture, a transparent surface, a camera drawing into a texture and a command buffer over the picture.
void BuildScene() {
    RenderSettings::fog() = true;
    RenderSettings::fogMode() = FogMode::ExponentialSquared;
    RenderSettings::fogDensity() = 0.01f;
    QualitySettings::shadows() = ShadowQuality::All;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 4, -8};
    cam->transform().localRotation = Quat::Euler(15, 0, 0);
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Skybox;
    auto overlay = std::make_shared<CommandBuffer>("overlay");
    auto tint = Material::Create("Unlit/Transparent", Color{1, 1, 1, 0.1f});
    overlay->Blit(std::make_shared<Texture2D>(1, 1, Color{1, 0.5f, 0, 1}), nullptr, tint);
    camera->AddCommandBuffer(CameraEvent::AfterEverything, overlay);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Quat::Euler(50, -30, 0);
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = LightShadows::Soft;

    MeshObject("Ground", MeshBuilder::Plane(20, 60, 2, 6), Material::Create("Standard", Color{0.5f, 0.6f, 0.4f, 1}),
               {0, 0, 20});
    auto boxMesh = MeshBuilder::Box({1, 2, 1});
    auto boxMaterial = Material::Create("Standard", Color{0.8f, 0.8f, 0.7f, 1});
    for (int i = 0; i < 10; ++i)
        MeshObject("Pillar", boxMesh, boxMaterial, {i % 2 ? 4.0f : -4.0f, 1, 2.0f + 4.0f * static_cast<float>(i)});
    MeshObject("Rainbow", MeshBuilder::Sphere(0.8f), Material::Create("Custom/GamingRGB"), {0, 1, 4});
    MeshObject("Silhouette", MeshBuilder::Cylinder(0.5f, 1.6f), Material::Create("Unlit/UnlitShadow"), {2, 0.8f, 4});
    MeshObject("Blue", MeshBuilder::Box(), Material::Create("Unlit/Color", Color{0, 0, 1, 1}), {-2, 0.5f, 6});
    auto water = Material::Create("Custom/Water");
    water->mainTexture = std::make_shared<Texture2D>(4, 4, Color{0.2f, 0.5f, 0.9f, 1});
    water->SetFloat("_FlowSpeedY", 0.5f);
    MeshObject("Water", MeshBuilder::Plane(4, 20), water, {-7, 0.01f, 20});
    MeshObject("Glass", MeshBuilder::Quad(2, 2), Material::Create("Unlit/Transparent", Color{1, 0, 1, 0.5f}),
               {1, 1.5f, 7});

    // Meshes made anew every frame: sparkles and a trail behind something that moves.
    GameObject* sparkles = GameObject::Create("Sparkles");
    sparkles->transform().localPosition = {0, 2, 3};
    auto* ps = sparkles->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 30;
    ps->SetSharedMaterial(Material::Create("Particles/Additive"));
    GameObject* runner = GameObject::Create("Runner");
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->drift = {0, 0, -10};
    trail->minVertexDistance = 0;
    trail->SetSharedMaterial(Material::Create("Unlit/Color"));
    runner->AddComponent<Spin>();

    // A second camera draws one layer into a texture that a quad shows.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    GameObject* offCam = GameObject::Create("Texture Camera");
    auto* off = offCam->AddComponent<Camera>();
    off->targetTexture = rt;
    off->cullingMask = LayerMask::Bit(LayerMask::CharacterSelectionUI);
    GameObject* shown = MeshObject("Shown", MeshBuilder::Box(), Material::Create("Standard"), {0, 0, 3});
    shown->layer = LayerMask::CharacterSelectionUI;
    auto screen = Material::Create("Unlit/Texture");
    screen->mainTexture = rt;
    MeshObject("Screen", MeshBuilder::Quad(), screen, {-1, 2, 5});
}

class DesktopAllocationTest : public desktoptest::WindowTest {};

TEST_F(DesktopAllocationTest, SteadyFramesOfASceneAllocateNothing) {
    Engine eng;
    BuildScene();
    // The first frames build programs, GPU copies and lists, and the sparkles and the trail grow to the
    // size they keep; later frames reuse it all.
    platform().Run(eng, 60);
    ASSERT_GT(platform().lastFrame().scene.shadowDrawCalls, 0);
    ASSERT_GT(platform().lastFrame().scene.drawCalls, 8);
    desktoptest::allocations::Start();
    platform().Run(eng, 30);
    const long counted = desktoptest::allocations::Stop();
    EXPECT_EQ(counted, 0) << "allocations in 30 steady frames of the 3D path";
}

// What comes into view only later, after the first frames, allocates nothing of ours the frame it first
// shows and after: a burst nothing drew before, and a popup's text on a canvas, new to the text atlas,
// growing as it pops.
TEST_F(DesktopAllocationTest, WhatFirstShowsInPlayAllocatesNothing) {
    Engine eng;
    BuildScene();
    GameObject* burst = GameObject::Create("Burst");
    burst->transform().localPosition = {1, 2, 3};
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 40;
    ps->maxParticles = 24;
    ps->SetSharedMaterial(Material::Create("Particles/Additive"));
    burst->SetActive(false);
    GameObject* canvas = ui::UIFactory::CreateCanvas("Canvas");
    ui::UIFactory::CreateText("Label", &canvas->transform(), "0", 40, {0, -200}, {200, 60});
    ui::Text* popup = ui::UIFactory::CreateText("Popup", &canvas->transform(), "", 90, {0, 200}, {600, 160});
    popup->gameObject().SetActive(false);
    platform().Run(eng, 60);

    desktoptest::allocations::StartOurs();
    burst->SetActive(true);
    popup->gameObject().SetActive(true);
    popup->SetText("Excellent!");
    for (int f = 0; f < 30; ++f) {
        const float pop = f < 6 ? 0.4f + 0.15f * static_cast<float>(f) : 1.0f;
        popup->transform().localScale = {pop, pop, 1};
        platform().Run(eng, 1);
    }
    const long counted = desktoptest::allocations::Stop();
    EXPECT_EQ(counted, 0) << "allocations of ours in the frames a burst and a popup first show";
    EXPECT_GT(ps->particleCount(), 0);
}

// A frame that draws far more than those before it (a stretch of many parts coming into view at once)
// allocates nothing of ours either.
TEST_F(DesktopAllocationTest, AFrameDrawingManyMorePartsAllocatesNothing) {
    Engine eng;
    BuildScene();
    auto box = MeshBuilder::Box({0.5f, 0.5f, 0.5f});
    auto materials = std::array{Material::Create("Standard", Color{0.9f, 0.3f, 0.2f, 1}),
                                Material::Create("Unlit/Color", Color{0.2f, 0.3f, 0.9f, 1})};
    std::vector<GameObject*> later;
    for (int i = 0; i < 120; ++i) {
        GameObject* g = MeshObject("Later", box, materials[static_cast<size_t>(i % 2)],
                                   {static_cast<float>(i % 12) - 6, 0.5f, 3.0f + static_cast<float>(i / 12)});
        g->SetActive(false);
        later.push_back(g);
    }
    platform().Run(eng, 60);

    desktoptest::allocations::StartOurs();
    for (GameObject* g : later) g->SetActive(true);
    platform().Run(eng, 10);
    const long counted = desktoptest::allocations::Stop();
    EXPECT_EQ(counted, 0) << "allocations of ours in the frames many more parts first show";
    EXPECT_GT(platform().lastFrame().scene.drawCalls, 8);
}

}  // namespace
