/*
 * Checks that the swipe sensitivity setting scales the distances by which ScreenInput tells taps
 * from swipes and flicks. A test sets a step through AccessSettings, runs a frame, then reads the
 * reader's distances or plays a one-finger gesture against them. The setting is static while the
 * unscaled distances belong to each reader, so a change also has to reach a reader that is already
 * running.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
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
        // Closed before and after each test, so that no open store is handed from one test to the
        // next.
        engine::Preferences::Close();
    }
    void TearDown() override { engine::Preferences::Close(); }
    // The frame lets the reader take up the current step before a test looks at its distances.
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
        // The flick is judged on lifting, so it can be read only after the release frame.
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

}  // namespace
}  // namespace sdtest
