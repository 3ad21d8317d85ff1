#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/EventTranslator.h"
#include "engine/input/Input.h"

using namespace engine;
using engine::desktop::EventTranslator;

namespace {

// A world's input fed by the translator, for a window of 270 x 480 points on a drawable of 540 x 960
// pixels (a high-DPI screen).
class EventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL cannot start its event and controller subsystems: " << SDL_GetError();
        translator_ = std::make_unique<EventTranslator>();
        translator_->Configure(Input::Get());
    }
    void TearDown() override {
        translator_.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
    void Send(const SDL_Event& e) { translator_->Handle(e, Input::Get(), size_, requests_); }
    void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    void Frame() { eng_.Step(1.0 / 30); }

    Engine eng_;
    std::unique_ptr<EventTranslator> translator_;
    desktop::SurfaceSize size_{270, 480, 540, 960};
    desktop::PlatformRequests requests_;
};

TEST_F(EventTranslatorTest, KeyboardKeysAreTheVirtualButtons) {
    const std::pair<SDL_Scancode, const char*> cases[] = {
        {SDL_SCANCODE_LEFT, "Left"},    {SDL_SCANCODE_A, "Left"},  {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_D, "Right"},      {SDL_SCANCODE_UP, "Up"},   {SDL_SCANCODE_W, "Up"},
        {SDL_SCANCODE_DOWN, "Down"},    {SDL_SCANCODE_S, "Down"},  {SDL_SCANCODE_SPACE, "MainAction"},
        {SDL_SCANCODE_ESCAPE, "Pause"}, {SDL_SCANCODE_P, "Pause"},
    };
    for (auto [sc, button] : cases) {
        Key(sc, true);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(button)) << SDL_GetScancodeName(sc);
        Key(sc, true, /*repeat=*/true);  // the keyboard's auto-repeat is not a new press
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(button)) << SDL_GetScancodeName(sc);
        EXPECT_TRUE(Input::GetButton(button)) << SDL_GetScancodeName(sc);
        Key(sc, false);
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(button)) << SDL_GetScancodeName(sc);
    }
}

TEST_F(EventTranslatorTest, TheMouseIsTheFirstFingerWithoutATouchScreen) {
    ASSERT_TRUE(translator_->mouseIsFinger());
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Window points to drawable pixels, y turned upwards.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{20, 960 - 40}));
    Mouse(SDL_MOUSEMOTION, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{40, 0}));
    Mouse(SDL_MOUSEBUTTONUP, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(GameArea, AWindowWiderThanThePortraitFrameGetsACentredFrame) {
    struct Case {
        int w, h;
        desktop::GameArea area;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // the game's own shape
        {1280, 720, {437, 0, 405, 720}},    // a landscape window: bars at the sides
        {1920, 1080, {656, 0, 608, 1080}},  // full screen on a desktop monitor
        {541, 960, {0, 0, 540, 960}},       // a pixel wider: a pixel of bar
        {600, 960, {30, 0, 540, 960}},
        {300, 900, {0, 0, 300, 900}},       // taller than 9:16 keeps the whole window
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::PortraitGameArea(c.w, c.h), c.area) << c.w << "x" << c.h;
}

// A landscape window of 640 x 360 points on a drawable of 1280 x 720 pixels: the game is the 405 x 720
// frame from x = 437.
TEST_F(EventTranslatorTest, PointsMapIntoTheGameFrameOfAWideWindow) {
    size_ = {640, 360, 1280, 720};
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 180);  // the window's centre
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{640 - 437, 360}));
    Mouse(SDL_MOUSEMOTION, 20, 180);  // dragged out over the left bar: held at the frame's edge
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{0, 360}));
    Mouse(SDL_MOUSEBUTTONUP, 20, 180);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();

    // A click on a bar is not the game's, nor is its release.
    Mouse(SDL_MOUSEBUTTONDOWN, 600, 100);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 600, 100);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Fingers the same way: one on a bar is ignored, one in the frame lands at the frame's pixels.
    Finger(SDL_FINGERDOWN, 8001, 0.05f, 0.5f);
    Finger(SDL_FINGERDOWN, 8002, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{640 - 437, 540}));
    Finger(SDL_FINGERMOTION, 8001, 0.5f, 0.5f);  // the ignored finger stays ignored
    Finger(SDL_FINGERUP, 8002, 0.99f, 0.25f);    // let go over the right bar: at the frame's right edge
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{405, 540}));
}

TEST_F(EventTranslatorTest, FingersGetSmallIdsAndTheLowestFreeOneIsReused) {
    Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 7002, 0.1f, 0.9f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{270, 720}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FALSE(translator_->mouseIsFinger()) << "a touch screen makes the mouse a mouse again";
    EXPECT_FALSE(Input::Get().simulateTouchWithMouse);

    Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    Frame();
    Frame();
    Finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The first finger still down stays the first touch; the new one takes the freed id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(EventTranslatorTest, LosingFocusReleasesEverythingHeld) {
    Key(SDL_SCANCODE_LEFT, true);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
    Frame();
    EXPECT_FALSE(Input::GetButton("Left"));
    // Back in the window, the same key presses again.
    Key(SDL_SCANCODE_LEFT, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Left"));
}

TEST_F(EventTranslatorTest, MinimisingOrLeavingTheWindowSendsTheGameToTheBackground) {
    const struct {
        const char* what;
        Uint32 type;
        Uint8 windowEvent;
        bool background;
    } cases[] = {
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"the system's will-enter-background", SDL_APP_WILLENTERBACKGROUND, 0, true},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {"resized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        requests_ = {};
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        Send(e);
        EXPECT_EQ(requests_.enterBackground, c.background);
        EXPECT_FALSE(requests_.quit);
    }
}

TEST_F(EventTranslatorTest, WindowCloseQuitsAndF11TogglesFullScreen) {
    Key(SDL_SCANCODE_F11, true);
    EXPECT_TRUE(requests_.toggleFullscreen);
    EXPECT_FALSE(requests_.quit);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Send(e);
    EXPECT_TRUE(requests_.quit);
}

// A virtual game controller, as SDL makes one for tests: real controller events through SDL's own path.
TEST_F(EventTranslatorTest, GameControllerDrivesTheButtons) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual controller: " << SDL_GetError();
    if (!SDL_IsGameController(index)) {
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "SDL gives the virtual joystick no controller mapping";
    }
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    auto pump = [&] {
        requests_ = translator_->Pump(Input::Get(), size_);
        Frame();
    };
    pump();
    ASSERT_EQ(translator_->openControllers(), 1);

    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "MainAction"},   {SDL_CONTROLLER_BUTTON_START, "Pause"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
    };
    for (auto [b, name] : buttons) {
        SDL_JoystickSetVirtualButton(joy, b, SDL_PRESSED);
        pump();
        EXPECT_TRUE(Input::GetButtonDown(name)) << name;
        SDL_JoystickSetVirtualButton(joy, b, SDL_RELEASED);
        pump();
        EXPECT_TRUE(Input::GetButtonUp(name)) << name;
    }

    // The stick presses past half tilt and lets go only near the middle.
    const std::pair<float, bool> tilt[] = {{0.3f, false}, {0.6f, true}, {0.4f, true}, {0.2f, false}};
    for (auto [x, held] : tilt) {
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        pump();
        EXPECT_EQ(Input::GetButton("Right"), held) << "stick at " << x;
    }
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-0.9f * 32767));
    pump();
    EXPECT_TRUE(Input::GetButton("Up")) << "pushing the stick away is up";

    // The keyboard and the d-pad can hold the same direction: it stays held until both let go.
    Key(SDL_SCANCODE_LEFT, true);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    pump();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_RELEASED);
    pump();
    EXPECT_TRUE(Input::GetButton("Left"));
    Key(SDL_SCANCODE_LEFT, false);
    pump();
    EXPECT_FALSE(Input::GetButton("Left"));

    // Unplugged with the stick held: the direction is let go.
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    pump();
    pump();
    EXPECT_EQ(translator_->openControllers(), 0);
    EXPECT_FALSE(Input::GetButton("Up"));
}

}  // namespace
