/*
 * Loads the "RenderTest" scene into a real window and judges it by the pixels and frame statistics
 * it produces. The fixture gives each test a new engine with the scene loaded; a test then changes
 * settings or feeds input, runs a few frames and looks at the result. World points are projected
 * through the main camera to find the pixel to sample, so the camera must stand where it stood
 * when the image was taken. Colour checks are ranges, not exact values.
 */
#include <SDL.h>

#include <set>

#include "WindowFixture.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/RenderTest.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

class RenderTestScene : public desktoptest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before an engine is built without a window.
        if (IsSkipped()) return;
        scenes::RegisterRenderTestScene();
        eng_ = std::make_unique<Engine>();
        eng_->LoadSceneNow("RenderTest");
    }
    void TearDown() override {
        // The engine goes before the window it was drawn in, the reverse of SetUp. After a skipped
        // SetUp the pointer is null and reset does nothing.
        eng_.reset();
        WindowTest::TearDown();
    }

    // Drops the depth, so a point behind the camera or hidden by another object still yields a
    // pixel; callers pick points that are in view.
    static Vec2 OnScreen(Vec3 world) {
        const Vec3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Vec2 CentreOf(const char* path) {
        GameObject* g = GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        // EXPECT lets the function go on, as ASSERT cannot be used where a value is returned; a
        // missing object gives (0, 0) and a failed test.
        if (!g) return {};
        auto& rt = ui::RectTransform::Of(*g);
        const Rect r = rt.worldRect();
        // The rectangle is in canvas units; the canvas turns its centre into screen pixels with y
        // up, which ColorAt and the input calls take.
        return rt.canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    Rgb At(const desktop::RgbaImage& img, Vec3 world) {
        const Vec2 s = OnScreen(world);
        return ColorAt(img, s.x, s.y);
    }

    std::unique_ptr<Engine> eng_;
};

struct Probe {
    const char* what;
    Vec3 world;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*looksRight)(Rgb);
};

TEST_F(RenderTestScene, PngOfFrameNShowsTheScene) {
    const auto file = dir_ / "rendertest.png";
    ASSERT_EQ(platform().Run(*eng_, 5, file), 0);
    desktop::RgbaImage img;
    ASSERT_TRUE(desktop::Png::Read(file, img));

    // Not blank: a scene has many colours.
    std::set<int> colours;
    // Takes every seventh pixel and keeps 4 bits per channel, so shades that differ slightly count
    // once: (255, 128, 0) becomes 0xF80. Adding 3 on the left, not subtracting it on the right,
    // keeps an empty image from wrapping the unsigned size.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4 * 7)
        colours.insert((img.pixels[i] >> 4) << 8 | (img.pixels[i + 1] >> 4) << 4 | (img.pixels[i + 2] >> 4));
    EXPECT_GT(colours.size(), 60u);

    const Probe probes[] = {
        {"sky over the track", {0, 30, 350}, [](Rgb c) { return c.b >= c.r && c.b > 0.6f; }},
        {"lit ground", {1.2f, 0, 12}, [](Rgb c) { return c.g > c.r && c.g > c.b; }},
        {"Standard red box, lit face",
         {-3, 0.8f, 2.19f},
         [](Rgb c) { return c.r > 0.45f && c.g < 0.3f && c.b < 0.3f; }},
        {"Unlit/Color blue box", {-3, 1.1f, 7.39f}, [](Rgb c) { return c.b > 0.75f && c.r < 0.3f; }},
        {"Unlit/UnlitShadow silhouette", {3, 0.9f, 2.39f}, [](Rgb c) { return c.max() < 0.25f; }},
        {"far box behind light fog", {-3, 3, 87.9f}, [](Rgb c) { return c.r > 0.6f && c.b < 0.5f; }},
    };
    for (const Probe& p : probes) {
        const Rgb c = At(img, p.world);
        EXPECT_TRUE(p.looksRight(c)) << p.what << " shows " << c;
    }
    const Vec2 button = CentreOf("Canvas/SoundButton");
    const Rgb b = ColorAt(img, button.x + 100, button.y);  // beside the label
    EXPECT_TRUE(b.g > 0.45f && b.r < 0.3f) << "sound button shows " << b;
}

// The first fields are the settings to apply; shadowed is what the ground must then show.
struct ShadowCase {
    const char* what;
    LightShadows mode;
    float shadowDistance;
    bool groundReceives;
    bool shadowed;
};

// Draws read the shadow map only through the program variant built for it, and only where a shadow can
// fall: with no shadow pass, or on a surface that takes none, the variant without is drawn.
TEST_F(RenderTestScene, PillarShadowFollowsTheLightsModeAndTheShadowDistance) {
    const ShadowCase cases[] = {
        {"hard shadows", LightShadows::Hard, 60, true, true},
        {"soft shadows", LightShadows::Soft, 60, true, true},
        {"no shadows", LightShadows::None, 60, true, false},
        {"point past the shadow distance", LightShadows::Hard, 5, true, false},
        {"ground that takes no shadows", LightShadows::Hard, 60, false, false},
    };
    auto* ground = GameObject::Find("Ground")->GetComponent<MeshRenderer>();
    Light* sun = GameObject::Find("White Light")->GetComponent<Light>();
    const Vec3 dir = sun->direction().Normalized();
    // Where the light passing the pillar at (6, 2.2, 24) meets the ground, and a lit point beside it
    // (on the camera's side, so the pillar does not hide it).
    const Vec3 onPillar{6, 2.2f, 24};
    // Follows the light down to y = 0, which needs a light that points downwards. With dir.y =
    // -0.5 the step is 2.2 / 0.5 = 4.4, and 2.2 - 0.5 * 4.4 = 0.
    const Vec3 shade = onPillar + dir * (onPillar.y / -dir.y);
    // A horizontal unit vector at right angles to the light's path over the ground, so a step
    // along it leaves the shadow sideways and stays on the ground.
    const Vec3 across = Cross(Vec3::Up(), Vec3{dir.x, 0, dir.z}.Normalized());
    const Vec3 lit = shade - across * 1.5f;
    for (const ShadowCase& c : cases) {
        // Each case sets all three values, so none depends on what the case before it left behind.
        sun->shadows = c.mode;
        QualitySettings::shadowDistance() = c.shadowDistance;
        ground->receiveShadows = c.groundReceives;
        const desktop::RgbaImage img = Frames(*eng_, 1);
        // A ratio cancels the ground's own colour and the strength of the light; the floor of 0.01
        // prevents a division by zero.
        const float ratio = At(img, shade).luminance() / std::max(0.01f, At(img, lit).luminance());
        const desktop::DesktopFrameStats& frame = platform().lastFrame();
        if (c.shadowed) {
            EXPECT_LT(ratio, 0.8f) << c.what;
            EXPECT_GT(frame.scene.shadowDrawCalls, 0) << c.what;
        } else {
            EXPECT_GT(ratio, 0.92f) << c.what;
        }
        // Asks for the mode, not for c.shadowed: with a short distance or a ground that takes no
        // shadows, other surfaces still draw with the shadow map.
        if (c.mode == LightShadows::None) {
            EXPECT_EQ(frame.shadowedDraws, 0) << c.what;
        } else {
            EXPECT_GT(frame.shadowedDraws, 0) << c.what;
            // The total includes the shadow pass, so that is taken off first: of 20 calls with 6
            // for shadows, at most 13 of the other 14 may read the map.
            EXPECT_LT(frame.shadowedDraws, frame.scene.drawCalls - frame.scene.shadowDrawCalls)
                << c.what << ": surfaces that take no shadows draw without the shadow map";
        }
    }
}

TEST_F(RenderTestScene, FogDensityChangesTheImageAtBothEnds) {
    const Color fogColour = RenderSettings::fogColor();
    const Rgb fog{fogColour.r, fogColour.g, fogColour.b};
    const Vec3 farBox{-3, 3, 87.9f};
    // Both points are also probed in the PNG test, where they show the far box and the red box.
    const Vec3 nearBox{-3, 0.8f, 2.19f};

    RenderSettings::fogDensity() = 0.003f;
    const desktop::RgbaImage clear = Frames(*eng_, 1);
    RenderSettings::fogDensity() = 0.02f;
    const desktop::RgbaImage thick = Frames(*eng_, 1);

    EXPECT_GT(At(clear, farBox).DistanceTo(fog), 0.3f) << "clear: the far box keeps its colour";
    EXPECT_LT(At(thick, farBox).DistanceTo(fog), 0.08f) << "thick: the far box is gone in the fog";
    EXPECT_GT(At(thick, nearBox).r, 0.45f) << "thick: what is near stays visible";
    EXPECT_LT(At(thick, nearBox).DistanceTo(At(clear, nearBox)), 0.15f);
}

TEST_F(RenderTestScene, StationPlateTextIsDrawnInTheWorld) {
    auto inkAround = [&](const desktop::RgbaImage& img) {
        const Vec2 c = OnScreen({3.2f, 2.9f, 14.9f});  // the station name on the plate
        int ink = 0;
        // Counts dark pixels in a window of 61 by 21, 1281 in all, so the text need not land on
        // exact pixels.
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                if (ColorAt(img, c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)).max() < 0.35f) ++ink;
        return ink;
    };
    const int withText = inkAround(Frames(*eng_, 2));
    GameObject::Find("StationPanel")
        ->transform()
        .Find("Panel/StationName")
        ->gameObject()
        .GetComponent<ui::Text>()
        ->SetText("");
    const int without = inkAround(Frames(*eng_, 1));
    EXPECT_GT(withText, 40);
    EXPECT_LT(without, 5);
}

TEST_F(RenderTestScene, ScriptedClickOnTheButtonPlaysTheSound) {
    // The canvas needs frames to be laid out before the button's position is read.
    platform().Run(*eng_, 2);
    const Vec2 p = CentreOf("Canvas/SoundButton");
    Input::Get().PushMouseButtonDown(0, p);
    // A frame runs between press and release, so the button sees them as two separate steps.
    platform().Run(*eng_, 1);
    Input::Get().PushMouseButtonUp(0, p);
    platform().Run(*eng_, 1);
    EXPECT_EQ(scenes::RenderTestSoundPresses(), 1);
    EXPECT_EQ(GameObject::Find("Canvas/SoundButton/Label")->GetComponent<ui::Text>()->text, "Sound \u00d71");
    // The sound file is optional; without it the press count and the label are still checked.
    if (Resources::FindFile("SE/Pomral/fcoin", {".wav", ".ogg"})) {
        EXPECT_EQ(EffectPlayer::Get().playingCount(), 1u) << "the coin sound plays";
    }
}

TEST_F(RenderTestScene, MouseClickThroughTheWindowReachesTheButton) {
    platform().Run(*eng_, 2);
    // Window points, y down: the way SDL reports the mouse.
    const Vec2 p = CentreOf("Canvas/SoundButton");
    const desktop::SurfaceSize s = platform().surface();
    // Scales drawable pixels to window points. With a window of 540 by 960 and a drawable of 1080
    // by 1920, (300, 500) becomes x = 150 and y = (1920 - 500) / 2 = 710.
    const int x = static_cast<int>(p.x * static_cast<float>(s.windowWidth) / static_cast<float>(s.drawableWidth));
    const int y = static_cast<int>((static_cast<float>(s.drawableHeight) - p.y) * static_cast<float>(s.windowHeight) /
                                   static_cast<float>(s.drawableHeight));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform().window().sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so the local may go out of scope; the next frame
        // picks it up.
        SDL_PushEvent(&e);
        platform().Run(*eng_, 1);
    }
    EXPECT_EQ(scenes::RenderTestSoundPresses(), 1);
}

TEST_F(RenderTestScene, SceneDrawCallsStayFew) {
    platform().Run(*eng_, 3);
    const desktop::DesktopFrameStats& s = platform().lastFrame();
    const RenderStats counted = RenderWorld::Get().CountFrame();
    // 24 pillars share a mesh and a material: one instanced draw (and one for their shadows).
    EXPECT_GE(s.scene.instancedDraws, 1);
    // Batching must save at least 30 calls: 50 instances may take 20 calls at most.
    EXPECT_LE(s.scene.drawCalls, counted.instances - 30);
    // Counting without drawing batches the same way, shadow pass included.
    EXPECT_EQ(counted.drawCalls, s.scene.drawCalls);
    EXPECT_EQ(counted.shadowDrawCalls, s.scene.shadowDrawCalls);
    EXPECT_EQ(counted.instancedDraws, s.scene.instancedDraws);
    EXPECT_EQ(counted.instances, s.scene.instances);
    EXPECT_LE(s.scene.drawCalls, 30);
    EXPECT_EQ(RenderWorld::Get().stats().drawCalls, s.scene.drawCalls);
    EXPECT_GT(s.scene.triangles, 1000);
    EXPECT_LE(s.uiDrawCalls, 8);
}

}  // namespace
