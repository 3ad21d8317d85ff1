#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "player/ScreenInput.h"
#include "state/AccessSettings.h"

namespace sdtest {
namespace {

using engine::Vec2;
using MyGame::AccessSettings;
using Sensitivity = AccessSettings::SwipeSensitivity;
using Trevik::Kelvor::ScreenInput;
using Swipe = ScreenInput::SwipeDirection;
using Flick = ScreenInput::FlickDirection;

constexpr Vec2 kStart{540, 960};

class SwipeSensitivityTest : public ::testing::Test {
protected:
    engine::Engine eng;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
    }
    void TearDown() override {
        engine::Preferences::Close();
        engine::Screen::Reset();
    }
    ScreenInput* Reader() {
        auto* r = engine::GameObject::Create("SwipeZone")->AddComponent<ScreenInput>();
        Frame();
        return r;
    }
    void Frame() { eng.Step(1.0 / 30); }
    // One finger: down, one movement frame, lifted; what the movement and the release were classified as.
    std::pair<Swipe, Flick> Gesture(ScreenInput* r, Vec2 move, Vec2 release) {
        auto& in = engine::Input::Get();
        in.PushTouchDown(0, kStart);
        Frame();
        in.PushTouchMove(0, kStart + move);
        Frame();
        const Swipe swipe = r->GetNowSwipe();
        in.PushTouchUp(0, kStart + release);
        Frame();
        const Flick flick = r->GetNowFlick();
        for (int i = 0; i < 3; ++i) Frame();  // the classifications clear with no finger down
        return {swipe, flick};
    }
};

TEST_F(SwipeSensitivityTest, DistancesAreTheDefaultsTimesTheStepsFactor) {
    const struct Case {
        Sensitivity step;
        float factor;
        Swipe swipe40;  // a first movement of 40 px to the right
        Swipe swipe60;  // of 60 px
        Flick flick25;  // released 25 px to the right
    } cases[] = {
        {Sensitivity::Low, 1.5f, Swipe::TAP, Swipe::TAP, Flick::TAP},
        {Sensitivity::Normal, 1.0f, Swipe::TAP, Swipe::RIGHT, Flick::TAP},
        {Sensitivity::High, 0.6f, Swipe::RIGHT, Swipe::RIGHT, Flick::RIGHT},
    };
    // The first-movement limit is 75, 50 and 30 px for Low, Normal and High, so 40 px is a swipe
    // only on High and 60 px on Normal too. The flick limit is 45, 30 and 18 px, so 25 px passes
    // only on High.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        AccessSettings::SetSwipe(c.step);
        ScreenInput* r = Reader();
        EXPECT_FLOAT_EQ(r->thresholdFactor(), c.factor);
        EXPECT_EQ(r->FlickMinRange, (Vec2{30 * c.factor, 30 * c.factor}));
        EXPECT_EQ(r->SwipeMinRange1st, (Vec2{50 * c.factor, 50 * c.factor}));
        EXPECT_EQ(r->SwipeMinRange2nd, (Vec2{80 * c.factor, 50 * c.factor}));
        EXPECT_EQ(r->SwipeMinRange, r->SwipeMinRange1st);
        EXPECT_EQ(Gesture(r, {40, 0}, {40, 0}).first, c.swipe40);
        EXPECT_EQ(Gesture(r, {60, 0}, {60, 0}).first, c.swipe60);
        EXPECT_EQ(Gesture(r, {10, 0}, {25, 0}).second, c.flick25);
        // Removed at once, or this reader would still be there reading the next case's touches.
        engine::GameObject::DestroyImmediate(&r->gameObject());
    }
}

TEST_F(SwipeSensitivityTest, AChangeReachesARunningReaderOnceAndKeepsTheGivenDistances) {
    // Made without Reader(), so that the scene's value is in place before the first frame.
    auto* r = engine::GameObject::Create("SwipeZone")->AddComponent<ScreenInput>();
    r->SwipeMinRange1st = {40, 40};  // the scene's own value
    Frame();
    EXPECT_EQ(r->SwipeMinRange1st, (Vec2{40, 40}));
    AccessSettings::SetSwipe(Sensitivity::Low);
    Frame();
    EXPECT_EQ(r->SwipeMinRange1st, (Vec2{60, 60}));
    EXPECT_EQ(r->SwipeMinRange2nd, (Vec2{120, 75}));
    // Back and forth: always from the given values, never compounded.
    AccessSettings::SetSwipe(Sensitivity::High);
    Frame();
    AccessSettings::SetSwipe(Sensitivity::Normal);
    Frame();
    // Factors applied on top of each other would leave 40 * 1.5 * 0.6 = 36 here.
    EXPECT_EQ(r->SwipeMinRange1st, (Vec2{40, 40}));
    EXPECT_EQ(r->SwipeMinRange2nd, (Vec2{80, 50}));
    EXPECT_EQ(r->FlickMinRange, (Vec2{30, 30}));
}

TEST_F(SwipeSensitivityTest, MidGestureTheLaterMovementPairStaysInForce) {
    ScreenInput* r = Reader();
    auto& in = engine::Input::Get();
    in.PushTouchDown(0, kStart);
    Frame();
    in.PushTouchMove(0, kStart + Vec2{5, 0});
    Frame();
    ASSERT_EQ(r->SwipeMinRange, (Vec2{80, 50}));
    AccessSettings::SetSwipe(Sensitivity::High);
    Frame();
    // High makes the later pair {48, 30}; falling back to the first pair would show {30, 30}.
    EXPECT_EQ(r->SwipeMinRange, r->SwipeMinRange2nd);
    EXPECT_EQ(r->SwipeMinRange, (Vec2{80, 50} * 0.6f));
}

// The distances hold on the 1080 x 1920 reference screen and scale with the screen, so the same share of
// the screen is the same gesture everywhere: a first movement of 60 reference pixels (a 18th of the width)
// turns, 40 does not, on every screen; the sensitivity multiplies on top.
TEST_F(SwipeSensitivityTest, DistancesScaleWithTheScreen) {
    const struct Case {
        int w, h;
        Sensitivity step;
        float scale;
    } cases[] = {
        {1080, 1920, Sensitivity::Normal, 1},        {360, 640, Sensitivity::Normal, 1.0f / 3},
        {540, 960, Sensitivity::Normal, 0.5f},       {405, 720, Sensitivity::Normal, 0.375f},  // 1280 x 720 with bars
        {1080, 2400, Sensitivity::Normal, 1},        {360, 640, Sensitivity::Low, 1.0f / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " step " << static_cast<int>(c.step));
        engine::Screen::SetResolution(c.w, c.h);
        AccessSettings::SetSwipe(c.step);
        ScreenInput* r = Reader();
        const float factor = AccessSettings::SwipeThresholdFactor();
        EXPECT_NEAR(r->screenScale(), c.scale, 1e-5f);
        EXPECT_NEAR(r->SwipeMinRange2nd.x, 80 * c.scale * factor, 1e-3f);
        EXPECT_NEAR(r->FlickMinRange.y, 30 * c.scale * factor, 1e-3f);
        EXPECT_EQ(Gesture(r, Vec2{60, 0} * c.scale * factor, Vec2{60, 0} * c.scale * factor).first, Swipe::RIGHT);
        EXPECT_EQ(Gesture(r, Vec2{0, -40} * c.scale * factor, Vec2{0, -40} * c.scale * factor).first, Swipe::TAP);
        engine::GameObject::DestroyImmediate(&r->gameObject());
    }
}

// A window resized while a reader runs: the next frame judges with the new screen's distances.
TEST_F(SwipeSensitivityTest, AResizedScreenReachesARunningReader) {
    ScreenInput* r = Reader();
    EXPECT_EQ(r->SwipeMinRange1st, (Vec2{50, 50}));
    engine::Screen::SetResolution(540, 960);
    Frame();
    EXPECT_EQ(r->SwipeMinRange1st, (Vec2{25, 25}));
    EXPECT_EQ(r->SwipeMinRange, r->SwipeMinRange1st);
}

}  // namespace
}  // namespace sdtest
