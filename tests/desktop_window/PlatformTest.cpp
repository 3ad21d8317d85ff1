#include <SDL.h>

#include "WindowFixture.h"
#include "engine/render/Render.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::WindowTest;

TEST_F(WindowTest, WindowOpensPortraitWithAnEs3Context) {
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
    const int64_t before = Time::frameCount;
    EXPECT_FALSE(platform().RunFrame(eng));
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Time::frameCount, before) << "no frame runs once the window is closed";
}

TEST_F(WindowTest, MinimisedWindowTellsTheGameItGoesToTheBackground) {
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
    ASSERT_EQ(platform().Run(eng, 3, file), 0);
    EXPECT_EQ(platform().framesRun() >= 3, true);
    desktop::RgbaImage img;
    std::string error;
    ASSERT_TRUE(desktop::Png::Read(file, img, &error)) << error;
    EXPECT_EQ(img.width, platform().window().drawableWidth());
    EXPECT_EQ(img.height, platform().window().drawableHeight());
    const auto px = ColorAt(img, 10, 10);
    EXPECT_NEAR(px.r, 0.2f, 0.01f);
    EXPECT_NEAR(px.g, 0.4f, 0.01f);
    EXPECT_NEAR(px.b, 0.6f, 0.01f);
    EXPECT_EQ(img.At(0, 0)[3], 255) << "the picture is opaque";
}

TEST_F(WindowTest, ResizedWindowResizesTheScreenAndThePicture) {
    Engine eng;
    platform().Run(eng, 1);
    SDL_SetWindowSize(platform().window().sdl(), 300, 400);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(platform().window().sdl());
    SDL_PushEvent(&e);
    const desktop::RgbaImage img = Frames(eng, 1);
    SDL_SetWindowSize(platform().window().sdl(), 540, 960);
    platform().Run(eng, 1);
    EXPECT_EQ(Screen::width, platform().window().drawableWidth());
    EXPECT_EQ(img.width * 4, img.height * 3);
    EXPECT_LT(img.width, 540);
}

TEST_F(WindowTest, ScreenshotIntoAMissingFolderFails) {
    Engine eng;
    EXPECT_EQ(platform().Run(eng, 1, dir_ / "no" / "such" / "folder" / "x.png"), 1);
}

// A world may outlive the window (the game's engine after the platform closes): its frames go on and
// simply draw nothing.
TEST_F(WindowTest, AWorldOutlivesASecondWindowThatClosed) {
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
        EXPECT_EQ(RenderWorld::Get().framesRendered(), 2);
    }
    eng.Run(2);  // must not touch the closed window's GL objects
    // The first window takes the world over again and still draws.
    desktop::RgbaImage img = Frames(eng, 1);
    EXPECT_EQ(img.width, platform().window().drawableWidth());
}
