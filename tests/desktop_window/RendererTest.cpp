/*
 * Draws small scenes built in code and checks single pixels and the frame's draw counts, one
 * renderer feature per test. A test first makes an Engine, then uses the fixture's helpers to add
 * a camera, a sun and quads, runs a frame or more and samples the returned image. The default
 * camera and quad put the quad in the middle of the picture, so the centre pixel shows its
 * material. Where a feature depends on a change, the same scene is drawn before and after it.
 */
#include "WindowFixture.h"
#include "engine/render/Render.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

class RendererTest : public desktoptest::WindowTest {
protected:
    // A camera at the origin looking along +z at a black background, and a sun shining the same way.
    Camera* MakeCamera(Color background = Color::Black()) {
        GameObject* g = GameObject::Create("Main Camera");
        g->tag = "MainCamera";
        auto* c = g->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return c;
    }
    // The caller keeps the pointer to change the light between frames; the game object holds the
    // component.
    Light* MakeSun() {
        GameObject* g = GameObject::Create("Sun");
        auto* l = g->AddComponent<Light>();
        l->type = LightType::Directional;
        return l;
    }
    // Each call builds its own mesh, so two of these quads do not share one even when they share a
    // material.
    GameObject* Quad(std::shared_ptr<Material> m, Vec3 at = {0, 0, 5}, float size = 4) {
        GameObject* g = GameObject::Create("Quad");
        g->transform().localPosition = at;
        g->AddComponent<MeshFilter>(MeshBuilder::Quad(size, size));
        g->AddComponent<MeshRenderer>(std::move(m));
        return g;
    }
    Rgb Centre(const desktop::RgbaImage& img) {
        return ColorAt(img, static_cast<float>(img.width) / 2, static_cast<float>(img.height) / 2);
    }
    // Drops alpha, so colours from the settings can be compared with pixels.
    static Rgb Of(Color c) { return {c.r, c.g, c.b}; }
};

TEST_F(RendererTest, EveryBuiltInShaderDrawsItsOwnWay) {
    struct Case {
        const char* shader;
        Color color;
        bool (*looksRight)(Rgb);
    };
    // The ranges follow from the blending: white at alpha 0.5 over black gives 0.5 * 1 + 0.5 * 0 =
    // 0.5, and red added to blue gives magenta.
    const Case cases[] = {
        {"Standard", Color::White(), [](Rgb c) { return c.min() > 0.9f; }},
        {"Custom/GamingRGB", Color::White(), [](Rgb c) { return c.max() - c.min() > 0.25f; }},
        {"Unlit/UnlitShadow", Color{1, 0.9f, 0.1f, 1}, [](Rgb c) { return c.max() < 0.25f; }},
        {"Unlit/Color", Color{1, 0, 0, 1}, [](Rgb c) { return c.r > 0.99f && c.g < 0.01f && c.b < 0.01f; }},
        {"Unlit/Transparent", Color{1, 1, 1, 0.5f}, [](Rgb c) { return std::fabs(c.g - 0.5f) < 0.03f; }},
        {"Particles/Additive", Color{1, 0, 0, 1}, [](Rgb c) { return c.r > 0.95f && c.b > 0.95f; }},  // over blue
        {"Sprites/Default", Color{0, 1, 0, 1}, [](Rgb c) { return c.g > 0.95f && c.r < 0.05f; }},
        {"UI/Default", Color{0, 1, 1, 1}, [](Rgb c) { return c.g > 0.95f && c.b > 0.95f && c.r < 0.05f; }},
    };
    for (const Case& k : cases) {
        // A new engine per case keeps the earlier quads and cameras out of the picture; it is
        // destroyed at the end of each pass, before the next is made.
        Engine eng;
        // Over black, adding red and simply painting red would look the same. Over blue, only
        // adding keeps the blue channel high.
        MakeCamera(std::string(k.shader) == "Particles/Additive" ? Color{0, 0, 1, 1} : Color::Black());
        MakeSun();
        Quad(Material::Create(k.shader, k.color));
        const Rgb c = Centre(Frames(eng, 1));
        EXPECT_TRUE(k.looksRight(c)) << k.shader << " shows " << c;
    }
    // A material left without a shader shows the error colour.
    Engine eng;
    MakeCamera();
    Quad(std::make_shared<Material>(nullptr));
    const Rgb c = Centre(Frames(eng, 1));
    EXPECT_TRUE(c.r > 0.99f && c.g < 0.01f && c.b > 0.99f) << "error shader shows " << c;
}

TEST_F(RendererTest, LitSurfacesTakeTheSunAndTheAmbientLight) {
    Engine eng;
    MakeCamera();
    Light* sun = MakeSun();
    RenderSettings::ambientLight() = Color{0.2f, 0.2f, 0.2f, 1};
    // Glossiness 0 takes the highlight away, so the brightness follows the plain sum checked
    // below.
    Quad(Material::Create("Standard", Color{0.5f, 0.5f, 0.5f, 1}))
        ->GetComponent<MeshRenderer>()
        ->sharedMaterial()
        ->SetFloat("_Glossiness", 0);
    sun->intensity = 1;
    const float full = Centre(Frames(eng, 1)).g;
    sun->intensity = 0.5f;
    const float half = Centre(Frames(eng, 1)).g;
    // Switches the component off instead of setting its intensity to 0, which also checks that a
    // disabled light is left out.
    sun->SetEnabled(false);
    const float ambient = Centre(Frames(eng, 1)).g;
    // Grey 0.5 times ambient plus sun, with the sun hitting the quad head-on: 0.5 * 1.2 = 0.6,
    // then 0.5 * 0.7 = 0.35, then 0.5 * 0.2 = 0.1.
    EXPECT_NEAR(full, 0.5f * (0.2f + 1.0f), 0.02f);
    EXPECT_NEAR(half, 0.5f * (0.2f + 0.5f), 0.02f);
    EXPECT_NEAR(ambient, 0.5f * 0.2f, 0.02f);
}

TEST_F(RendererTest, GamingRgbCyclesAndWaterFlowsOverTime) {
    for (const char* shader : {"Custom/GamingRGB", "Custom/Water"}) {
        Engine eng;
        MakeCamera();
        MakeSun();
        auto m = Material::Create(shader, Color::White());
        auto tex = std::make_shared<Texture2D>(2, 2);
        tex->SetPixel(0, 0, Color::Black());
        tex->SetPixel(1, 1, Color::Black());
        // Point filtering keeps hard edges between the texels, so the probe reads one texel and no
        // mixture.
        tex->filterMode = FilterMode::Point;
        tex->Apply();
        m->mainTexture = tex;
        m->SetFloat("_FlowSpeedY", 1.0f);  // a texel of the 2x2 picture every half second
        Quad(m);
        // A point inside one texel of the checker, a quarter of the way in.
        const auto probe = [](const desktop::RgbaImage& img) {
            return ColorAt(img, static_cast<float>(img.width) / 2 + 80, static_cast<float>(img.height) / 2 + 80);
        };
        const Rgb before = probe(Frames(eng, 1));
        // 15 frames make half a second, so a frame lasts 1/30 s. At speed 1 the picture moves by
        // 0.5, one texel of two, which swaps dark and light at the probe.
        const Rgb after = probe(Frames(eng, 15));  // half a second on (a whole turn of the hues takes one)
        EXPECT_GT(before.DistanceTo(after), 0.2f) << shader;
    }
}

TEST_F(RendererTest, MainTextureOffsetMovesThePicture) {
    Engine eng;
    MakeCamera();
    auto m = Material::Create("Unlit/Texture", Color::White());
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color{1, 0, 0, 1});
    tex->SetPixel(1, 0, Color{0, 0, 1, 1});
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    m->mainTexture = tex;
    Quad(m);
    const auto img = Frames(eng, 1);
    const Rgb left = ColorAt(img, 200, 480);
    // Half the width is one texel of two: a point on the left that read u = 0.25, red, now reads
    // 0.75, blue.
    m->mainTextureOffset = {0.5f, 0};
    const Rgb shifted = ColorAt(Frames(eng, 1), 200, 480);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(shifted.b, 0.9f);
}

TEST_F(RendererTest, RenderTextureViewportRectAndCullingMask) {
    Engine eng;
    // A camera that sees only layer 9 draws a red box into a texture on a green background.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    GameObject* offCam = GameObject::Create("Carousel Camera");
    auto* off = offCam->AddComponent<Camera>();
    off->targetTexture = rt;
    off->clearFlags = CameraClearFlags::SolidColor;
    off->backgroundColor = Color{0, 1, 0, 1};
    off->cullingMask = LayerMask::Bit(LayerMask::CharacterSelectionUI);
    GameObject* box = GameObject::Create("Box", nullptr);
    box->layer = LayerMask::CharacterSelectionUI;
    // The box stands straight ahead of the screen camera too, as both cameras are at the origin;
    // the culling mask alone keeps it out of the middle of the screen.
    box->transform().localPosition = {0, 0, 5};
    box->AddComponent<MeshFilter>(MeshBuilder::Box({1, 1, 1}));
    box->AddComponent<MeshRenderer>(Material::Create("Unlit/Color", Color{1, 0, 0, 1}));

    // The screen camera does not see layer 9, but shows the texture on a quad to the left.
    Camera* main = MakeCamera(Color{0, 0, 1, 1});
    main->cullingMask = LayerMask::Everything & ~LayerMask::Bit(LayerMask::CharacterSelectionUI);
    auto shown = Material::Create("Unlit/Texture", Color::White());
    // A single frame is run, so the texture has to be filled before the screen camera draws this
    // quad in the same frame.
    shown->mainTexture = rt;
    // Spans x from -1.35 to 0.15 and y from 0.45 to 1.95, which leaves the middle of the screen
    // free for the check on layer 9.
    Quad(shown, {-0.6f, 1.2f, 5}, 1.5f);
    // A third camera draws yellow into the bottom-left quarter of the screen, over the others.
    GameObject* cornerCam = GameObject::Create("Corner");
    auto* corner = cornerCam->AddComponent<Camera>();
    corner->rect = {0, 0, 0.25f, 0.25f};
    // The higher depth makes it draw after the screen camera; drawn earlier, its yellow would be
    // cleared to blue.
    corner->depth = 5;
    corner->clearFlags = CameraClearFlags::SolidColor;
    corner->backgroundColor = Color{1, 1, 0, 1};
    // An empty mask draws no objects, so what shows is the clear alone, and that has to stop at
    // the rectangle's edge.
    corner->cullingMask = 0;

    const auto img = Frames(eng, 1);
    // The camera that draws into the texture counts as well as the two on the screen.
    EXPECT_EQ(platform().lastFrame().scene.cameras, 3);
    const Rgb centre = ColorAt(img, static_cast<float>(img.width) / 2, static_cast<float>(img.height) / 2);
    EXPECT_TRUE(centre.b > 0.95f && centre.r < 0.05f) << "the screen camera does not see layer 9: " << centre;
    const Vec3 quad = main->WorldToScreenPoint({-0.6f, 1.2f, 5});
    const Rgb onQuad = ColorAt(img, quad.x, quad.y);
    EXPECT_TRUE(onQuad.r > 0.9f && onQuad.g < 0.1f) << "the texture's red box: " << onQuad;
    // 0.65 of the quad's half width of 0.75, so the point is near its right edge, where the
    // texture shows background beside the box.
    const Vec3 quadEdge = main->WorldToScreenPoint({-0.6f + 0.65f, 1.2f, 5});
    const Rgb edge = ColorAt(img, quadEdge.x, quadEdge.y);
    EXPECT_TRUE(edge.g > 0.9f && edge.r < 0.1f) << "the texture's green background: " << edge;
    const Rgb bottomLeft = ColorAt(img, 20, 20);
    EXPECT_TRUE(bottomLeft.r > 0.95f && bottomLeft.g > 0.95f && bottomLeft.b < 0.05f) << bottomLeft;
    // On the same row as the yellow sample, 20 pixels to the right of the rectangle's border.
    const Rgb outside = ColorAt(img, static_cast<float>(img.width) * 0.25f + 20, 20);
    EXPECT_GT(outside.b, 0.95f) << "the corner camera stays inside its rectangle";
}

TEST_F(RendererTest, OrthographicCameraKeepsSizeWithDistance) {
    Engine eng;
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 2;  // four units tall: the 4-unit quad fills the height
    // Ten times as far as the default quad. A perspective camera would draw it at a tenth of the
    // size, and the sample near the top edge would be black.
    Quad(Material::Create("Unlit/Color", Color::White()), {0, 0, 50});
    const auto img = Frames(eng, 1);
    EXPECT_GT(ColorAt(img, static_cast<float>(img.width) / 2, static_cast<float>(img.height) - 3).r, 0.95f);
}

TEST_F(RendererTest, IdenticalObjectsAreDrawnInOneInstancedCall) {
    Engine eng;
    MakeCamera();
    // One mesh and one material are shared by the 30 boxes, which is what lets them go into one
    // call.
    auto mesh = MeshBuilder::Box({0.3f, 0.3f, 0.3f});
    auto material = Material::Create("Standard", Color{0.8f, 0.8f, 0.8f, 1});
    for (int i = 0; i < 30; ++i) {
        GameObject* g = GameObject::Create("Box");
        // Six columns and five rows, so no two boxes coincide: i = 13 gives column 1 and row 2,
        // hence x = -1.5 and y = 0.
        g->transform().localPosition = {static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2, 8};
        g->AddComponent<MeshFilter>(mesh);
        g->AddComponent<MeshRenderer>(material);
    }
    Frames(eng, 1);
    // No light is made here, so no shadow pass adds a call of its own.
    EXPECT_EQ(platform().lastFrame().scene.drawCalls, 1);
    // A box has six faces of two triangles, and instances count in full: 30 * 12 = 360.
    EXPECT_EQ(platform().lastFrame().scene.triangles, 30 * 12);
    EXPECT_EQ(platform().lastFrame().scene.instancedDraws, 1);
    EXPECT_EQ(platform().lastFrame().scene.instances, 30);

    GameObject* odd = GameObject::Create("Odd");
    odd->transform().localPosition = {0, 3, 8};
    odd->AddComponent<MeshFilter>(mesh);
    // The mesh is the same, but the material is another object with another colour, so it needs a
    // second call. The count is for the last frame, not a running sum.
    odd->AddComponent<MeshRenderer>(Material::Create("Standard", Color{1, 0, 0, 1}));
    Frames(eng, 1);
    EXPECT_EQ(platform().lastFrame().scene.drawCalls, 2);
}

TEST_F(RendererTest, CommandBufferBlitsOverTheCamerasPicture) {
    Engine eng;
    Camera* cam = MakeCamera();
    // A single texel stretched over the picture, so the colour is the same wherever it is sampled.
    auto picture = std::make_shared<Texture2D>(1, 1, Color{1, 0.5f, 0, 1});
    auto buffer = std::make_shared<CommandBuffer>("overlay");
    buffer->Blit(picture);
    // The scene has no objects, so without the blit the centre would stay the black of the
    // camera's background.
    cam->AddCommandBuffer(CameraEvent::AfterEverything, buffer);
    const Rgb c = Centre(Frames(eng, 1));
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.g, 0.5f, 0.01f);
    EXPECT_EQ(RenderWorld::Get().stats().commandBuffers, 1);
}

// The sky is drawn behind the opaque objects, where they left the far plane: it shows around them and
// never over them, nor over the transparent ones drawn after it.
TEST_F(RendererTest, SkyboxClearShowsTheGradientSky) {
    Engine eng;
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->transform().localRotation = Quat::Euler(-30, 0, 0);  // looking up
    const Vec3 ahead = cam->transform().forward() * 5;
    GameObject* quad = Quad(Material::Create("Unlit/Color", Color{1, 0, 0, 1}), ahead, 1);
    // Turned with the camera so that it faces it squarely and its centre stays in the middle of
    // the screen.
    quad->transform().localRotation = cam->transform().localRotation;
    // At 4 units instead of 5 it lies in front of the red quad, and it is small enough to leave
    // red visible around it.
    GameObject* glass = Quad(Material::Create("Unlit/Transparent", Color{0, 1, 0, 0.5f}), ahead * 0.8f, 0.3f);
    glass->transform().localRotation = cam->transform().localRotation;
    const auto img = Frames(eng, 1);
    const Rgb top = ColorAt(img, static_cast<float>(img.width) / 2, static_cast<float>(img.height) - 3);
    const Rgb low = ColorAt(img, static_cast<float>(img.width) / 2, 3);
    EXPECT_GT(low.DistanceTo(top), 0.1f) << "a gradient, not one colour";
    // The camera looks up, so the upper edge of the picture is nearer the zenith and must be
    // closer to the top colour than the lower edge.
    EXPECT_LT(top.DistanceTo(Of(RenderSettings::skyTopColor())), low.DistanceTo(Of(RenderSettings::skyTopColor())));
    // 40 pixels to the side is past the small transparent quad but still on the red one.
    const Rgb onQuad = ColorAt(img, static_cast<float>(img.width) / 2 + 40, static_cast<float>(img.height) / 2);
    EXPECT_TRUE(onQuad.r > 0.99f && onQuad.g < 0.01f) << "the opaque quad over the sky: " << onQuad;
    const Rgb onGlass = Centre(img);
    // Green at alpha 0.5 over red gives (0.5, 0.5). Blended over the sky or covered by it, the
    // centre would show other values.
    EXPECT_TRUE(std::fabs(onGlass.r - 0.5f) < 0.03f && std::fabs(onGlass.g - 0.5f) < 0.03f)
        << "the transparent quad over the opaque one: " << onGlass;
    EXPECT_EQ(platform().lastFrame().skyDraws, 1);
}

}  // namespace
