/*
 * Opens real windows and checks what reaches the screen and the game. Most tests build a small
 * world in an Engine, let the fixture's platform run frames of it, and then read pixels back from
 * a captured picture or a saved PNG. Window events are pushed into SDL's queue by hand and take
 * effect in the next frame that is run, so each push comes before the frame that is checked.
 * Screen and RenderWorld are shared by whatever windows are open, which is why tests that resize
 * the window set it back, and why some open a second platform beside the first.
 */
#include <SDL.h>

#include "WindowFixture.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;
using desktoptest::WindowTest;

TEST_F(WindowTest, WindowOpensPortraitWithAnEs3Context) {
    // The 9:16 shape is compared by cross-multiplying, which stays in whole numbers: 540 * 16 =
    // 960 * 9 = 8640.
    EXPECT_EQ(platform().window().drawableWidth() * 16, platform().window().drawableHeight() * 9);
    EXPECT_EQ(Screen::width, platform().window().drawableWidth());
    EXPECT_EQ(Screen::height, platform().window().drawableHeight());
    EXPECT_NE(platform().window().glDescription().find("OpenGL ES 3"), std::string::npos)
        << platform().window().glDescription();
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGame) {
    Engine eng;
    platform().Run(eng, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Read after the event is queued but before RunFrame handles it, so a game frame slipping
    // through would show as a higher count.
    const int64_t before = Time::frameCount;
    EXPECT_FALSE(platform().RunFrame(eng));
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Time::frameCount, before) << "no frame runs once the window is closed";
}

TEST_F(WindowTest, MinimisedWindowTellsTheGameItGoesToTheBackground) {
    // Subscribes for exactly as long as it lives, so the bus is not left with a pointer to a dead
    // listener. It is declared before the engine and therefore destroyed after it.
    struct Listener : EventListener<ApplicationWillEnterBackground> {
        int heard = 0;
        Listener() { EventBus<ApplicationWillEnterBackground>::Subscribe(this); }
        ~Listener() override { EventBus<ApplicationWillEnterBackground>::Unsubscribe(this); }
        void OnEvent(const ApplicationWillEnterBackground&) override { ++heard; }
    } listener;
    Engine eng;
    platform().Run(eng, 1);
    // Windows of other tests on the same display may take the focus at any time, which counts too.
    const int before = listener.heard;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // The event names this window as its target. The window itself is not minimised; only the
    // message is sent.
    e.window.windowID = SDL_GetWindowID(platform().window().sdl());
    SDL_PushEvent(&e);
    EXPECT_TRUE(platform().RunFrame(eng));  // the game goes on running; it pauses itself
    EXPECT_GT(listener.heard, before);
}

TEST_F(WindowTest, ScreenshotOfFrameNIsWrittenAsPng) {
    Engine eng;
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color{0.2f, 0.4f, 0.6f, 1};
    const auto file = dir_ / "frame.png";
    // Run returns 0 when the picture was written; ScreenshotIntoAMissingFolderFails covers the 1.
    ASSERT_EQ(platform().Run(eng, 3, file), 0);
    EXPECT_EQ(platform().framesRun() >= 3, true);
    desktop::RgbaImage img;
    std::string error;
    ASSERT_TRUE(desktop::Png::Read(file, img, &error)) << error;
    EXPECT_EQ(img.width, platform().window().drawableWidth());
    EXPECT_EQ(img.height, platform().window().drawableHeight());
    const auto px = ColorAt(img, 10, 10);
    // The background falls on whole bytes (0.2, 0.4 and 0.6 of 255 are 51, 102 and 153), so the
    // tolerance of 0.01, about two and a half byte steps, only allows for rounding.
    EXPECT_NEAR(px.r, 0.2f, 0.01f);
    EXPECT_NEAR(px.g, 0.4f, 0.01f);
    EXPECT_NEAR(px.b, 0.6f, 0.01f);
    EXPECT_EQ(img.At(0, 0)[3], 255) << "the picture is opaque";
}

TEST_F(WindowTest, ResizedWindowResizesTheScreenAndThePicture) {
    Engine eng;
    platform().Run(eng, 1);
    SDL_SetWindowSize(platform().window().sdl(), 300, 400);
    // Pushed by hand so that the next frame handles the resize without waiting for the window
    // system to report it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(platform().window().sdl());
    SDL_PushEvent(&e);
    const desktop::RgbaImage img = Frames(eng, 1);
    // The window goes back to its usual size before the checks, so Screen is tested after
    // following a second change, while img still holds the frame of the small window.
    SDL_SetWindowSize(platform().window().sdl(), 540, 960);
    platform().Run(eng, 1);
    EXPECT_EQ(Screen::width, platform().window().drawableWidth());
    // 300 x 400 is 3:4, and 300 * 4 = 400 * 3. The ratio also holds on a high-DPI drawable, where
    // the pixel counts are larger than the points asked for.
    EXPECT_EQ(img.width * 4, img.height * 3);
    EXPECT_LT(img.width, 540);
}

// A landscape window keeps the game's portrait frame: a centred 9:16 area with dark bars at the sides, in
// which the cameras draw and the canvases lie, and which the game sees as its screen.
TEST_F(WindowTest, AWideWindowShowsTheGameInACentredPortraitFrame) {
    Engine eng;
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color{0.2f, 0.4f, 0.6f, 1};
    // A white bar across the bottom tenth of the canvas, edge to edge.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* strip = GameObject::Create("Strip", &canvas->transform());
    auto& rt = ui::RectTransform::Of(*strip);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0.1f};
    // A zero sizeDelta leaves the strip exactly as wide as its anchors span, so its ends show
    // where the canvas ends.
    rt.sizeDelta = {0, 0};
    strip->AddComponent<ui::Image>()->color = Color::White();

    SDL_SetWindowSize(platform().window().sdl(), 1280, 720);
    const desktop::RgbaImage img = Frames(eng, 2);
    // The size is kept now, since the next call makes the window portrait again and the checks
    // below need the wide one.
    const int w = platform().window().drawableWidth(), h = platform().window().drawableHeight();
    SDL_SetWindowSize(platform().window().sdl(), 540, 960);
    platform().Run(eng, 1);
    ASSERT_EQ(img.width, w) << "the picture is the whole window, bars included";
    ASSERT_EQ(img.height, h);
    // A display may refuse the size asked for. Without a wider window there are no bars, and the
    // samples below would mean nothing.
    ASSERT_GT(w * 16, h * 9) << "the window did not become wider than the portrait frame";

    const desktop::GameArea area = desktop::PortraitGameArea(w, h);
    // Exact only because 720 divides by 16: 405 * 16 = 720 * 9 = 6480. A height of 1080 gives a
    // rounded width of 608, and 608 * 16 is 9728, not 9720.
    EXPECT_EQ(area.width * 16, area.height * 9);
    EXPECT_EQ(Screen::width, platform().window().drawableWidth()) << "back to the portrait window";
    const Rgb bar{desktop::GlRenderer::kBarColor.r, desktop::GlRenderer::kBarColor.g,
                  desktop::GlRenderer::kBarColor.b};
    const float left = static_cast<float>(area.x), right = static_cast<float>(area.x + area.width);
    // Each bar is sampled along its middle, near both ends and halfway up. At 1280 x 720 the frame
    // covers x = 437 to 842, so the samples lie at x = 218.5 and 1061.
    for (float y : {10.0f, static_cast<float>(h) / 2, static_cast<float>(h) - 10}) {
        EXPECT_LT(ColorAt(img, left / 2, y).DistanceTo(bar), 0.01f) << "left bar at " << y;
        EXPECT_LT(ColorAt(img, (right + static_cast<float>(w)) / 2, y).DistanceTo(bar), 0.01f) << "right bar at " << y;
    }
    EXPECT_LT(bar.max(), 0.1f) << "dark bars";
    const Rgb sky{0.2f, 0.4f, 0.6f};
    EXPECT_LT(ColorAt(img, left + 3, static_cast<float>(h) / 2).DistanceTo(sky), 0.02f) << "the frame's left edge";
    EXPECT_LT(ColorAt(img, right - 3, static_cast<float>(h) / 2).DistanceTo(sky), 0.02f) << "the frame's right edge";
    EXPECT_LT(ColorAt(img, static_cast<float>(w) / 2, static_cast<float>(h) / 2).DistanceTo(sky), 0.02f);
    // The canvas spans the frame, not the window.
    const float stripY = static_cast<float>(h) * 0.05f;
    // ColorAt counts y from the bottom, so 5 % of the height is the middle of the strip: 36 of its
    // 72 pixels at a height of 720.
    EXPECT_GT(ColorAt(img, left + 3, stripY).min(), 0.97f) << "the canvas starts at the frame's edge";
    EXPECT_GT(ColorAt(img, right - 3, stripY).min(), 0.97f) << "and ends at the other";
    EXPECT_LT(ColorAt(img, left / 2, stripY).DistanceTo(bar), 0.01f) << "no canvas on the bars";
}

// Four samples a pixel where the driver has them: a slanted edge gets pixels between its two colours.
TEST_F(WindowTest, EdgesAreMultisampled) {
    ASSERT_EQ(platform().samples(), 4);
    Engine eng;
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::Black();
    GameObject* quad = GameObject::Create("Quad");
    quad->transform().localPosition = {0, 0, 5};
    // The tilt makes the edges cut through pixels. Upright edges could fall on pixel borders and
    // leave no mixed colours even with multisampling.
    quad->transform().localRotation = Quat::Euler(0, 0, 20);
    quad->AddComponent<MeshFilter>(MeshBuilder::Quad(3, 3));
    // Unlit white on black: no shading can produce a grey, so an in-between value must come from
    // an edge.
    quad->AddComponent<MeshRenderer>(Material::Create("Unlit/Color", Color::White()));
    const desktop::RgbaImage img = Frames(eng, 1);
    int between = 0;
    // Four bytes a pixel, and only the first is read, as the picture has nothing but greys. The
    // margins of 20 at either end keep near-black and near-white from counting as mixed.
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        if (img.pixels[i] > 20 && img.pixels[i] < 235) ++between;
    EXPECT_GT(between, 100) << "the quad's edges are stepped, not smoothed";
}

// Multisampling where it is cheap: on a GPU; a renderer that draws on the CPU goes without unless asked.
TEST(EdgeSmoothing, MultisamplingOnAGpuOnlyUnlessForced) {
    using desktop::EdgeSmoothing;
    struct Case {
        EdgeSmoothing wanted;
        const char* renderer;
        int samples;
    };
    // Under Auto the renderer's name decides, and a CPU renderer is recognised inside a longer
    // name too, as in the ANGLE row. An empty name counts as a GPU. The last two rows show an
    // explicit wish overriding the name in both directions.
    const Case cases[] = {
        {EdgeSmoothing::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {EdgeSmoothing::Auto, "softpipe", 0},
        {EdgeSmoothing::Auto, "SwiftShader Device (Subzero)", 0},
        {EdgeSmoothing::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 0},
        {EdgeSmoothing::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {EdgeSmoothing::Auto, "Mali-G78", 4},
        {EdgeSmoothing::Auto, "", 4},
        {EdgeSmoothing::Multisample, "llvmpipe (LLVM 15.0.6, 256 bits)", 4},
        {EdgeSmoothing::Off, "Mali-G78", 0},
    };
    for (const Case& c : cases) {
        // The 4 is the number of samples to use when smoothing is on, so each row yields either 4
        // or 0. A reason must come with every choice, whichever way it went.
        const desktop::EdgeChoice got = desktop::EdgeSmoothingFor(c.wanted, c.renderer, 4);
        EXPECT_EQ(got.samples, c.samples) << c.renderer << " " << desktop::EdgeSmoothingName(c.wanted);
        EXPECT_FALSE(got.why.empty());
    }
}

// A driver without the samples asked for still gives a window, drawing without them.
TEST_F(WindowTest, WindowWithoutTheSamplesAskedForOpensWithout) {
    desktop::Platform second;
    desktop::PlatformOptions o;
    o.paced = false;
    o.audio = false;
    o.openLinks = false;
    o.fitToDisplay = false;
    o.width = 90;
    o.height = 160;
    o.multisamples = 64;  // more than any driver offers
    // Forced, because under Auto a CPU renderer would give 0 samples as well, and the test would
    // pass without trying the fallback.
    o.edgeSmoothing = desktop::EdgeSmoothing::Multisample;
    ASSERT_TRUE(second.Open(o)) << second.error();
    // The fallback goes straight to no multisampling, not to the highest count the driver has.
    EXPECT_EQ(second.samples(), 0);
    Engine eng;
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color{1, 0, 0, 1};
    // Opening is not enough: a result of 0 also needs the frame drawn and its picture saved.
    EXPECT_EQ(second.Run(eng, 1, dir_ / "second.png"), 0);
}

// The game's start shows its first frame before the world's shaders are built: the cameras' backgrounds
// and the UI first, the world from the second frame.
TEST_F(WindowTest, ALightFirstFrameShowsTheBackgroundThenTheWorld) {
    desktop::Platform second;
    desktop::PlatformOptions o;
    o.paced = false;
    o.audio = false;
    o.openLinks = false;
    o.fitToDisplay = false;
    o.width = 90;
    o.height = 160;
    o.lightFirstFrame = true;
    ASSERT_TRUE(second.Open(o)) << second.error();
    Engine eng;
    auto* c = GameObject::Create("Camera")->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color{1, 0, 0, 1};
    GameObject* quad = GameObject::Create("Quad");
    quad->transform().localPosition = {0, 0, 5};
    // 20 x 20 units only 5 in front of the camera, so the quad covers the sampled point, and that
    // pixel is red only while the world is left out.
    quad->AddComponent<MeshFilter>(MeshBuilder::Quad(20, 20));
    quad->AddComponent<MeshRenderer>(Material::Create("Unlit/Color", Color::White()));
    const Rgb red{1, 0, 0}, white{1, 1, 1};
    desktop::RgbaImage img;
    // The capture is requested before the frame runs and fetched after it, and requested again for
    // the second frame.
    second.CaptureNextFrame(true);
    ASSERT_TRUE(second.RunFrame(eng));
    ASSERT_TRUE(second.Capture(img));
    EXPECT_LT(ColorAt(img, 45, 80).DistanceTo(red), 0.02f) << "the first frame: the camera's background";
    second.CaptureNextFrame(true);
    ASSERT_TRUE(second.RunFrame(eng));
    ASSERT_TRUE(second.Capture(img));
    EXPECT_LT(ColorAt(img, 45, 80).DistanceTo(white), 0.02f) << "the second: the world";
}

TEST_F(WindowTest, ScreenshotIntoAMissingFolderFails) {
    Engine eng;
    // Run does not create the missing folders; it reports the failed save by returning 1.
    EXPECT_EQ(platform().Run(eng, 1, dir_ / "no" / "such" / "folder" / "x.png"), 1);
}

// A world may outlive the window (the game's engine after the platform closes): its frames go on and
// simply draw nothing.
TEST_F(WindowTest, AWorldOutlivesASecondWindowThatClosed) {
    // Declared outside the inner block, so the world is still alive when the second platform is
    // destroyed at the block's end.
    Engine eng;
    GameObject::Create("Camera")->AddComponent<Camera>();
    {
        desktop::Platform second;
        desktop::PlatformOptions o;
        o.paced = false;
        o.fixedFrameSeconds = 1.0 / 30;
        o.audio = false;
        o.openLinks = false;
        o.fitToDisplay = false;
        o.width = 200;
        o.height = 300;
        ASSERT_TRUE(second.Open(o)) << second.error();
        second.Run(eng, 2);
        // Both frames must have gone through the renderer of the second window, so that closing it
        // really takes a renderer in use away from this world.
        EXPECT_EQ(RenderWorld::Get().framesRendered(), 2);
    }
    eng.Run(2);  // must not touch the closed window's GL objects
    // The first window takes the world over again and still draws.
    desktop::RgbaImage img = Frames(eng, 1);
    // The width tells the windows apart: the closed one was asked to be 200 wide, not the first
    // window's size.
    EXPECT_EQ(img.width, platform().window().drawableWidth());
}
