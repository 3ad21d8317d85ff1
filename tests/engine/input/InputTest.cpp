/*
 * Drives the Input state frame by frame and checks what game code would read from it. Events come
 * from ScriptedInput, scheduled by frame number, or are pushed straight into Input; in either case
 * they become visible with the next Step. One fixture serves the touch tests and, under a second
 * alias, the key tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputAll.h"

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
    Engine eng;
    // Bound before SetUp resets the process state, so the tests count on the same ScriptedInput
    // object being in use afterwards.
    ScriptedInput& script = ScriptedInput::Get();
    void SetUp() override {
        engine::ProcessState::ResetAll();
        Screen::Reset();
    }
    // Resets the screen again after the test, so a changed resolution does not leak into later
    // ones.
    void TearDown() override { Screen::Reset(); }
    void Step() { eng.Step(1.0 / 30); }
};

using TouchInput = InputFixture;

TEST_F(TouchInput, ScriptSwipeMovesOverThreeFramesThenLifts) {
    struct Case {
        SwipeDirection dir;
        Vec2 step;  // per frame, reference-canvas pixels
    };
    for (Case c : {Case{SwipeDirection::Right, {100, 0}}, Case{SwipeDirection::Left, {-100, 0}},
                   Case{SwipeDirection::Up, {0, 100}}, Case{SwipeDirection::Down, {0, -100}}}) {
        // The start is given relative to the current frame because the engine keeps counting from
        // one case to the next.
        script.Swipe(script.frame(), c.dir);
        Vec2 start{540, 960};
        const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended};
        // Multiples of the step per frame: how far from the start, and how far since the last
        // frame. A right swipe is at x = 540, 640, 740, 740; the lift happens in place, so its
        // delta is zero.
        const float along[] = {0, 1, 2, 2};
        const float moved[] = {0, 1, 1, 0};
        for (int f = 0; f < 4; ++f) {
            Step();
            ASSERT_EQ(Input::touchCount(), 1) << "frame " << f;
            const Touch& t = Input::GetTouch(0);
            EXPECT_EQ(t.phase, phases[f]) << "frame " << f;
            EXPECT_EQ(t.position, start + c.step * along[f]) << "frame " << f;
            EXPECT_EQ(t.deltaPosition, c.step * moved[f]) << "frame " << f;
        }
        // An ended touch stays visible for one frame. This step removes it before the next case
        // begins.
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(TouchInput, SwipeScalesWithTheScreen) {
    // Half of the 1080 x 1920 canvas in each direction, so the swipe's start at (540, 960) lands
    // on (270, 480).
    Screen::SetResolution(540, 960);
    script.Swipe(script.frame(), SwipeDirection::Right);
    Step();
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{270, 480}));
    Step();
    Step();
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{370, 480}));  // 200 canvas pixels are 100 screen pixels
}

TEST_F(TouchInput, PressAndReleaseInOneFrameAreSeenInTwo) {
    auto& in = Input::Get();
    in.PushTouchDown(3, {10, 10});
    // The release must wait one frame, otherwise game code that polls once a frame would miss the
    // press altogether.
    in.PushTouchUp(3, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Index 0 goes by age, not by finger id: 7 came down a frame before 2 and stays first until it
// lifts.
TEST_F(TouchInput, FirstTouchIsTheOldestFingerDown) {
    script.TouchDown(0, 7, {100, 100});
    script.TouchDown(1, 2, {500, 500});
    script.TouchUp(3, 7, {100, 100});
    Step();
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step();
    // Nothing is scheduled for frame 2, so the finger is reported as resting.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Once finger 7 is gone the remaining one moves up to index 0, and index 1 is out of range.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(TouchInput, PointerFollowsTheFirstFinger) {
    // Over three frames the pointer is at x = 100, then halfway at 200, and lifts in the third.
    script.Drag(0, {100, 100}, {300, 100}, 3);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 100}));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{200, 100}));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::mousePresent());
}

TEST_F(TouchInput, QuickSecondTapCountsTwo) {
    script.Tap(0, {50, 50});
    script.Tap(4, {52, 50});
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    // The first Step ran frame 0; four more reach frame 4, where the second tap begins, two pixels
    // from the first.
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

using KeysAndButtons = InputFixture;

TEST_F(KeysAndButtons, EveryBoundKeyDrivesItsVirtualButton) {
    struct Case {
        Key key;
        const char* button;
    };
    const Case cases[] = {
        {Key::LeftArrow, "Left"},   {Key::A, "Left"},       {Key::RightArrow, "Right"}, {Key::D, "Right"},
        {Key::UpArrow, "Up"},       {Key::W, "Up"},         {Key::DownArrow, "Down"},   {Key::S, "Down"},
        {Key::Space, "MainAction"}, {Key::Escape, "Pause"}, {Key::P, "Pause"},
    };
    for (const Case& c : cases) {
        // Down in the first frame, still held in the second, up in the third: this separates the
        // one-frame edges from the held state.
        script.KeyDown(script.frame(), c.key);
        script.KeyUp(script.frame() + 2, c.key);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(c.button)) << KeyName(c.key);
        EXPECT_TRUE(Input::GetButton(c.button)) << KeyName(c.key);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // Guards against a key being bound to more than one button.
        for (const char* other : {"Left", "Right", "Up", "Down", "MainAction", "Pause"}) {
            if (std::string(other) != c.button) {
                EXPECT_FALSE(Input::GetButton(other)) << KeyName(c.key) << " " << other;
            }
        }
        Step();
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        Step();
        EXPECT_TRUE(Input::GetButtonUp(c.button)) << KeyName(c.key);
        EXPECT_FALSE(Input::GetButton(c.button));
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        // The release edge lasts one frame; running past it also keeps it out of the next case.
        Step();
        EXPECT_FALSE(Input::GetButtonUp(c.button));
    }
}

// A button counts as held while at least one of its keys is down. A goes up in frame 2 while the
// arrow is still down, so the release comes in frame 3.
TEST_F(KeysAndButtons, SecondKeyOfAHeldButtonIsNoNewPress) {
    script.KeyDown(0, Key::A);
    script.KeyDown(1, Key::LeftArrow);
    script.KeyUp(2, Key::A);
    script.KeyUp(3, Key::LeftArrow);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Left"));
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Left"));
    Step();
    EXPECT_FALSE(Input::GetButtonUp("Left"));
    EXPECT_TRUE(Input::GetButton("Left"));
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Left"));
}

TEST_F(KeysAndButtons, UnknownButtonReadsAsNotPressed) {
    // A real key is down, so the false results come from the unknown name and not from idle input.
    script.KeyPress(0, Key::Space);
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(KeysAndButtons, FocusLossReleasesWhatIsHeld) {
    script.KeyDown(0, Key::RightArrow);
    script.TouchDown(0, 1, {10, 10});
    Step();
    Input::Get().PushFocusLost();
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Right"));
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled, not Ended, lets game code tell an interrupted touch from a finished one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
