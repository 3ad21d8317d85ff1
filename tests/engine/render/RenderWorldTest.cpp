/*
 * Checks what the render world prepares for a frame: draw lists, shadow casters, counts, settings,
 * fog and bounds. The draw list tests build small scenes and compare names, meshes or materials of
 * the resulting items; no graphics backend is needed, because CountFrame works out the statistics
 * by itself. Settings changed through the static accessors belong to the current engine's world. A
 * counting backend then shows when the frame loop calls Render.
 */
#include "RenderFixture.h"

#include <algorithm>

using namespace engine;

namespace {

class DrawLists : public RenderFixture {
protected:
    // Returns names in draw order, so one comparison covers both which renderers were chosen and
    // how they were sorted.
    std::vector<std::string> Drawn(const Camera& cam, bool cull = true) {
        std::vector<DrawItem> items;
        RenderWorld::Get().BuildDrawList(cam, items, cull);
        std::vector<std::string> names;
        for (const DrawItem& d : items) names.push_back(d.renderer->gameObject().name);
        return names;
    }
};

TEST_F(DrawLists, ACameraDrawsOnlyShownRenderersOnLayersItSees) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    cam->cullingMask = LayerMask::Everything & ~LayerMask::Bit(LayerMask::CharacterSelectionUI);
    MakeBox("Track", {0, 0, 0});
    MakeBox("CarouselCopy", {0, 0, 0}, LayerMask::CharacterSelectionUI);
    MakeBox("Behind", {0, 0, -30});
    auto* blinking = MakeBox("Blinking", {1, 0, 0});
    auto* hidden = MakeBox("Hidden", {2, 0, 0});
    blinking->GetComponent<MeshRenderer>()->SetEnabled(false);
    hidden->SetActive(false);

    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"Track"}));
    // Without frustum culling the box behind comes back; the mask and the flags still hold.
    auto all = Drawn(*cam, false);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"Behind", "Track"}));

    Camera* carousel = MakeCamera("CarouselCam", {0, 0, -10}, false);
    carousel->cullingMask = LayerMask::Bit(LayerMask::CharacterSelectionUI);
    EXPECT_EQ(Drawn(*carousel), (std::vector<std::string>{"CarouselCopy"}));
}

// From z = -10 the boxes are 10 and 30 away, and they are created in another order than the
// expected one, so the result must come from the sort. Near-first lets the depth test reject
// hidden opaque pixels; blending needs the far glass drawn first.
TEST_F(DrawLists, OpaqueNearToFarThenTransparentFarToNear) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    MakeBox("GlassNear", {0, 0, 0}, 0, "Unlit/Transparent");
    MakeBox("WallFar", {0, 0, 20});
    MakeBox("GlassFar", {0, 0, 20}, 0, "Unlit/Transparent");
    MakeBox("WallNear", {0, 0, 0});
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"WallNear", "WallFar", "GlassFar", "GlassNear"}));
}

// The distance is from each camera to the nearest point of the bounds: a long piece whose middle is far but
// whose end is near keeps its detail.
TEST_F(DrawLists, AFarMeshIsDrawnForCamerasBeyondItsDistance) {
    auto* strip = MakeBox("Strip", {0, 0, 50}, 0, "Standard", {2, 1, 60});  // from z = 20 to z = 80
    auto* r = strip->GetComponent<MeshRenderer>();
    const Mesh* near = r->mesh();
    r->farMesh = MeshBuilder::Box({2, 1, 60});
    r->farDistance = 30;
    struct Case {
        float cameraZ;
        const Mesh* drawn;
    };
    // The strip spans z = 20 to 80. From -5 its near end is 25 away, under 30, so the detailed
    // mesh stays; from -15 it is 35 away. On the other side, 130 is 50 past the far end and 100 is
    // 20 past it. Measured to the middle at 50, the first and last cases would pick the far mesh.
    const Case cases[] = {{-5, near}, {-15, r->farMesh.get()}, {130, r->farMesh.get()}, {100, near}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("Cam", {0, 0, c.cameraZ}, false);
        // Cameras past the strip must turn round to look along -z, or frustum culling would leave
        // the list empty.
        if (c.cameraZ > 50) cam->transform().localRotation = Quat::Euler(0, 180, 0);
        std::vector<DrawItem> items;
        RenderWorld::Get().BuildDrawList(*cam, items);
        ASSERT_EQ(items.size(), 1u) << c.cameraZ;
        EXPECT_EQ(items[0].mesh, c.drawn) << c.cameraZ;
        cam->gameObject().SetActive(false);
    }
}

TEST_F(DrawLists, EverySubmeshDrawsWithItsOwnMaterial) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    auto box = MeshBuilder::Box();
    const MeshPiece pieces[] = {MeshPiece::At(box, {}, Quat::Identity(), Vec3::One(), Color::White(), 0),
                                MeshPiece::At(box, {1, 0, 0}, Quat::Identity(), Vec3::One(), Color::White(), 1)};
    auto* panel = GameObject::Create("Panel");
    panel->AddComponent<MeshFilter>(MeshBuilder::Merge(pieces));
    auto* r = panel->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({Material::Create("Standard"), Material::Create("Unlit/Color")});
    std::vector<DrawItem> items;
    RenderWorld::Get().BuildDrawList(*cam, items);
    ASSERT_EQ(items.size(), 2u);
    for (const DrawItem& d : items) {
        // A box is 6 faces of 2 triangles, so 36 indices; two such submeshes make the 24 triangles
        // counted below.
        EXPECT_EQ(d.range.indexCount, 36u);
        EXPECT_EQ(d.material, r->sharedMaterials()[static_cast<size_t>(d.submeshIndex)].get());
    }
    const RenderStats stats = RenderWorld::Get().CountFrame();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 24);
}

// Counting without a backend batches as the GL backend does: what shares a mesh range and a material is
// one draw, and the draw is instanced when it covers more than one object.
TEST_F(DrawLists, CountedFrameBatchesWhatSharesMeshAndMaterial) {
    MakeCamera("Main", {0, 0, -10});
    auto box = MeshBuilder::Box();
    auto solid = Material::Create("Standard");
    auto glass = Material::Create("Unlit/Transparent");
    // Takes mesh and material from the caller so that objects can share them; MakeBox gives each
    // box a fresh material, which would keep the sleepers apart.
    auto place = [](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at) {
        auto* g = GameObject::Create(name);
        g->transform().localPosition = at;
        g->AddComponent<MeshFilter>(std::move(mesh));
        return g->AddComponent<MeshRenderer>(std::move(m));
    };
    for (int i = 0; i < 5; ++i) place("Sleeper", box, solid, {static_cast<float>(i) * 1.5f - 3, -2, 5});
    place("OwnMaterial", box, Material::Create("Standard"), {0, 2, 5});
    // Transparent ones keep their far-to-near order, so the nearer glass of the first material is not
    // batched with the far one past the other glass between them.
    place("GlassFar", box, glass, {0, 0, 30});
    place("GlassMid", box, Material::Create("Unlit/Transparent"), {0, 0, 20});
    place("GlassNear", box, glass, {0, 0, 10});

    RenderStats s = RenderWorld::Get().CountFrame();
    // Opaque: one batch of five sleepers plus the box with its own material. Transparent: three
    // single draws. Just the sleeper batch covers more than one object, while instances counts
    // objects over all draws, 5 + 1 + 3 = 9.
    EXPECT_EQ(s.drawCalls, 2 + 3);
    EXPECT_EQ(s.instancedDraws, 1);
    EXPECT_EQ(s.instances, 9);
    EXPECT_EQ(s.triangles, 9 * 12);
    EXPECT_EQ(s.materialChanges, 2 + 3);

    // Shadow casters batch by mesh alone: the five and the one with its own material are one draw.
    auto* sun = GameObject::Create("White Light")->AddComponent<Light>();
    sun->transform().localRotation = Quat::Euler(50, -30, 0);
    sun->shadows = LightShadows::Hard;
    s = RenderWorld::Get().CountFrame();
    EXPECT_EQ(s.shadowDrawCalls, 1);
    // The shadow draw counts towards the total, 1 + 5 = 6, and as it covers several objects it
    // brings the instanced draws to 2.
    EXPECT_EQ(s.drawCalls, 1 + 2 + 3);
    EXPECT_EQ(s.instancedDraws, 2);
}

TEST_F(DrawLists, ShadowsComeFromTheSunWithinTheShadowDistance) {
    Camera* cam = MakeCamera("Main", {0, 0, 0});
    auto* lightObject = GameObject::Create("White Light");
    auto* sun = lightObject->AddComponent<Light>();
    lightObject->transform().localRotation = Quat::Euler(50, -30, 0);
    MakeBox("Near", {0, 0, 10});
    MakeBox("Far", {0, 0, 120});
    MakeBox("Flat", {0, 0, 10}, 0, "Unlit/Color");
    MakeBox("NoCast", {1, 0, 10})->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    ASSERT_EQ(RenderWorld::Get().MainLight(), sun);

    std::vector<DrawItem> casters;
    RenderWorld::Get().BuildShadowCasters(*cam, *sun, casters);
    EXPECT_TRUE(casters.empty()) << "the light casts no shadows";

    sun->shadows = LightShadows::Hard;
    RenderWorld::Get().BuildShadowCasters(*cam, *sun, casters);
    ASSERT_EQ(casters.size(), 1u);
    // Far lies at 120, past the default shadow distance; Flat has an unlit shader and NoCast is
    // switched off.
    EXPECT_EQ(casters[0].renderer->gameObject().name, "Near");

    QualitySettings::shadowDistance() = 150;
    // The list is refilled, not appended to: Near and Far give 2, where adding to the earlier
    // entry would give 3.
    RenderWorld::Get().BuildShadowCasters(*cam, *sun, casters);
    EXPECT_EQ(casters.size(), 2u);
    QualitySettings::shadows() = ShadowQuality::Disable;
    RenderWorld::Get().BuildShadowCasters(*cam, *sun, casters);
    EXPECT_TRUE(casters.empty());
}

TEST(RenderSettingsLifetime, EveryWorldStartsFromTheDefaults) {
    {
        // The inner scope ends the first engine before the second one starts.
        Engine first;
        RenderSettings::fogDensity() = 0.02f;
        RenderSettings::fog() = true;
        QualitySettings::shadowDistance() = 150;
        EXPECT_FLOAT_EQ(RenderWorld::Get().settings.fogDensity, 0.02f);
    }
    Engine second;
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), RenderSettingsValues{}.fogDensity);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), QualitySettingsValues{}.shadowDistance);
}

TEST(RenderSettingsFog, DensityThinsTheViewByMode) {
    RenderSettingsValues s;
    s.fog = true;
    s.fogDensity = 0.02f;
    s.fogMode = FogMode::Exponential;
    EXPECT_NEAR(RenderSettings::FogFactor(s, 50), std::exp(-1.0f), 1e-5f);
    s.fogMode = FogMode::ExponentialSquared;
    // Density times distance is 1, and so is its square, so both modes agree at exp(-1).
    EXPECT_NEAR(RenderSettings::FogFactor(s, 50), std::exp(-1.0f), 1e-5f);
    s.fogDensity = 0.003f;
    // Here the modes part: 0.003 * 50 = 0.15, squared 0.0225, and exp(-0.0225) is about 0.978.
    // Plain exponential would give about 0.86 and fail.
    EXPECT_GT(RenderSettings::FogFactor(s, 50), 0.97f);
    s.fog = false;
    EXPECT_EQ(RenderSettings::FogFactor(s, 5000), 1.0f);
}

using RendererBounds = RenderFixture;

TEST_F(RendererBounds, FollowTheObjectsTransform) {
    auto* g = MakeBox("Rock", {5, 1, 0}, 0, "Standard", {2, 1, 1});
    g->transform().localRotation = Quat::Euler(0, 90, 0);
    // Scale works on the box's own axes before the turn: y grows from 1 to 3, then the yaw swaps
    // the x and z extents.
    g->transform().localScale = {1, 3, 1};
    Bounds b;
    ASSERT_TRUE(Renderer::WorldBoundsOf(*g, b));
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    EXPECT_NEAR(b.size().x, 1, 1e-4f);  // the 2-long side now lies along z
    EXPECT_NEAR(b.size().y, 3, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
    EXPECT_FALSE(Renderer::WorldBoundsOf(*GameObject::Create("Empty"), b));
}

// Counts its calls and writes a recognisable 7 into the stats, which shows that the figures come
// from the backend.
class CountingBackend : public RenderBackend {
public:
    std::string_view name() const override { return "counting"; }
    void Render(RenderWorld& world) override {
        ++frames;
        world.stats().drawCalls = 7;
    }
    int frames = 0;
};

TEST_F(RendererBounds, ABackendDrawsOncePerFrameInTheRenderPhase) {
    eng.Run(2);
    auto backend = std::make_shared<CountingBackend>();
    RenderWorld::Get().SetBackend(backend);
    eng.Run(3);
    EXPECT_EQ(backend->frames, 3);
    // Three, not five: the two frames run before a backend was set are not counted.
    EXPECT_EQ(RenderWorld::Get().framesRendered(), 3);
    EXPECT_EQ(RenderWorld::Get().stats().drawCalls, 7);
    // The test's own shared pointer keeps the backend alive after it is taken out, so its count
    // can still be read.
    RenderWorld::Get().SetBackend(nullptr);
    eng.Run(1);
    EXPECT_EQ(backend->frames, 3);
}

}  // namespace
