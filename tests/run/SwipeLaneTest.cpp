/*
 * Sends scripted swipes and keys into the main scene and checks what the runner makes of them:
 * lane changes, jumps, and nothing at all while the game is not running. Input is queued on frame
 * numbers counted from the script's current frame, and takes effect as Frames or eng.Run reaches
 * them. Jumps are counted through the "Jump" event, and height and lane are read from the runner's
 * position. Left means a larger z: lane 1 lies at 3, lane 2 at 0 and lane 3 at -3.
 */
#include <algorithm>

#include "MainSceneFixture.h"
#include "engine/input/InputScript.h"

namespace sdtest {
namespace {

using SwipeLane = MainSceneFixture;

engine::Vec2 Centre() { return {540, 960}; }

TEST_F(SwipeLane, FirstMovementShowsInTheFrameOfTheSwipe) {
    StartAtOnce();
    LaneRunner* runner = Runner();
    float z0 = runner->transform().position().z;
    auto& script = engine::ScriptedInput::Get();
    int f = script.frame();
    script.TouchDown(f, 0, Centre());
    script.TouchMove(f + 1, 0, Centre() + engine::Vec2{-70, 0});  // first movement frame: 70 > 50
    // Only the touch itself is delivered in this frame, so the runner must not have moved yet.
    Frames(1);
    EXPECT_EQ(runner->transform().position().z, z0);
    Frames(1);  // the frame of the movement: classified, delivered and moved
    EXPECT_EQ(runner->_currentLane, 1);
    EXPECT_GT(runner->transform().position().z, z0);
}

TEST_F(SwipeLane, SwipeUpOutsideARunningGameDoesNotJump) {
    EventCounter jumps("Jump");
    auto& script = engine::ScriptedInput::Get();
    Frames(1);  // counting down
    script.Swipe(script.frame(), engine::SwipeDirection::Up);
    Frames(20);
    EXPECT_EQ(jumps.count, 0);
    // Long enough to see the countdown out, so the rest of the test pauses a game that is really
    // running.
    Frames(150);
    ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
    gm->Pause();
    script.Swipe(script.frame(), engine::SwipeDirection::Up);
    Frames(20);
    gm->UnPause();
    Frames(20);
    EXPECT_EQ(jumps.count, 0);  // nothing kept for after the pause
}

TEST_F(SwipeLane, OneSwipeMovesOneLaneAndTheOutermostLaneHolds) {
    StartAtOnce();
    LaneRunner* runner = Runner();
    auto& script = engine::ScriptedInput::Get();
    script.Swipe(script.frame(), engine::SwipeDirection::Left);
    Frames(15);
    EXPECT_EQ(runner->_currentLane, 1);
    EXPECT_NEAR(runner->transform().position().z, 3.0f, 1e-4);
    script.Swipe(script.frame(), engine::SwipeDirection::Left);
    Frames(15);
    EXPECT_EQ(runner->_currentLane, 1);
    // From lane 1 it takes two swipes to reach the far side: 1 to 2, then 2 to 3.
    for (int i = 0; i < 2; ++i) {
        script.Swipe(script.frame(), engine::SwipeDirection::Right);
        Frames(15);
    }
    EXPECT_EQ(runner->_currentLane, 3);
    EXPECT_NEAR(runner->transform().position().z, -3.0f, 1e-4);
}

TEST_F(SwipeLane, KeysDriveTheRunnerButNotBeforeTheStart) {
    Frames(1);  // countdown running
    LaneRunner* runner = Runner();
    auto& script = engine::ScriptedInput::Get();
    script.ButtonPress(script.frame(), "Left");
    Frames(5);
    EXPECT_EQ(runner->_currentLane, 2);
    Frames(150);
    ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
    script.ButtonPress(script.frame(), "Right");
    Frames(10);
    EXPECT_EQ(runner->_currentLane, 3);
}

TEST_F(SwipeLane, SpaceJumps) {
    StartAtOnce();
    Frames(10);
    EventCounter jumps("Jump");
    engine::ScriptedInput::Get().Play(engine::InputScript::Parse("0 key Space"));
    Frames(10);
    EXPECT_EQ(jumps.count, 1);
    EXPECT_GT(Runner()->transform().position().y, 1.0f);
}

TEST_F(SwipeLane, SwipeUpJumpsOnce) {
    StartAtOnce();
    Frames(10);  // landed on the ground
    LaneRunner* runner = Runner();
    float y0 = runner->transform().position().y;
    auto& script = engine::ScriptedInput::Get();
    script.Swipe(script.frame(), engine::SwipeDirection::Up);
    float top = y0;
    // 60 frames are 2 s, while a jump at 13 against a pull of 30 lasts 26 / 30 = 0.87 s, so the
    // runner is back on the ground for the last check.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        top = std::max(top, runner->transform().position().y);
    }
    EXPECT_GT(top, y0 + 1.0f);
    EXPECT_LT(top, y0 + 6.0f);  // one jump, not two stacked
    EXPECT_NEAR(runner->transform().position().y, y0, 0.05f);
}

// Frames as long as 0.2 s: longer than the jump component's cooldown between two jumps.
TEST_F(SwipeLane, OneSwipeUpJumpsOnceInLongFrames) {
    StartAtOnce();
    Frames(10);
    EventCounter jumps("Jump");
    auto& script = engine::ScriptedInput::Get();
    const int f = script.frame();
    script.TouchDown(f, 0, Centre());
    script.TouchMove(f + 1, 0, Centre() + engine::Vec2{0, 200});
    // The finger lifts a frame after the movement, when the cooldown is already over, and this
    // must not set off a second jump.
    script.TouchUp(f + 2, 0, Centre() + engine::Vec2{0, 200});
    eng.Run(10, 0.2);
    EXPECT_EQ(jumps.count, 1);
}

TEST_F(SwipeLane, TwoQuickSwipesUpStayBelowTheScenery) {
    StartAtOnce();
    Frames(10);  // landed on the ground
    LaneRunner* runner = Runner();
    const float y0 = runner->transform().position().y;
    EventCounter jumps("Jump");
    engine::ScriptedInput::Get().Play(engine::InputScript::Parse("0 swipe up\n0.15 swipe up"));
    float top = y0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        top = std::max(top, runner->transform().position().y);
    }
    ASSERT_EQ(jumps.count, 2);  // the second one on the way up
    // One jump rises 13 * 13 / (2 * 30) = 2.8; the second restarts the climb instead of adding to it.
    EXPECT_LT(top, y0 + 5.0f);
    // After 0.15 s the first jump is at 13 * 0.15 - 15 * 0.0225 = 1.6; a fresh climb of 2.8 from
    // there tops out near 4.4, between the two bounds.
    EXPECT_GT(top, y0 + 3.5f);
}

}  // namespace
}  // namespace sdtest
