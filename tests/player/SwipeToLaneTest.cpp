/*
 * Runs swipes, keys and button calls through the input components and checks what arrives at the
 * runner. A touch is classified by ScreenInput, passed on by TouchAction and reaches the
 * LaneRunner or Jumper through the InputManager; keys join at the InputManager without a swipe
 * zone. Input is only queued at first, and the frames a test runs afterwards deliver it. Results
 * are read from the runner's lane and position, the jump counter and the level's action counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RunFixture.h"
#include "engine/input/InputScript.h"

namespace sdtest {
namespace {

using engine::Vec2;
using engine::Vec3;
using Swipe = ScreenInput::SwipeDirection;

constexpr Vec2 kStart{540, 960};

// Swipes on the swipe zone, and keys, all the way to the runner.
class SwipeToLaneTest : public RunFixture {
protected:
    // Only starts the script. Each line of it is a time in seconds followed by the event.
    void Play(const std::string& script) { engine::ScriptedInput::Get().Play(engine::InputScript::Parse(script)); }
};

// The runner starts in lane 2 of 3 at z 0. Lanes lie 3 units apart with right towards negative z,
// so lane 3 is at -3 and lane 1 at 3.
struct SwipeCase {
    const char* script;
    int lane;
    float z;
};

class OneSwipeTest : public SwipeToLaneTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(OneSwipeTest, MovesOneLane) {
    MakeSwipeZone();
    LaneRunner* runner = MakeRunner();
    Play(GetParam().script);
    // Two seconds, which leaves room for the swipe itself and the one-second slide.
    Frame(60);
    EXPECT_EQ(runner->_currentLane, GetParam().lane);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, GetParam().z}));
}

INSTANTIATE_TEST_SUITE_P(Directions, OneSwipeTest,
                         ::testing::Values(SwipeCase{"0 swipe right", 3, -3}, SwipeCase{"0 swipe left", 1, 3},
                                           SwipeCase{"0 swipe down", 2, 0}));

// Every directional swipe is delivered twice before it resets; the lane runner drops the repeat while it
// slides, but a jump component without a cooldown takes it as the second jump.
class SwipeUpTest : public SwipeToLaneTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(SwipeUpTest, JumpsOncePerSwipeOnlyWithACooldown) {
    MakeSwipeZone();
    // Gravity is off because the fixture puts no ground under the runner.
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    runner->GetComponent<Jumper>()->CooldownBetweenJumps = GetParam().first;
    Play("0 swipe up");
    Frame(10);
    EXPECT_EQ(jumpEvents.jumps, GetParam().second);
    EXPECT_EQ(runner->_currentLane, 2);
}

// Each pair is a cooldown in seconds and the jumps expected. 0.1 s is three frames, enough to
// refuse the repeated delivery.
INSTANTIATE_TEST_SUITE_P(Cooldowns, SwipeUpTest, ::testing::Values(std::pair{0.0f, 2}, std::pair{0.1f, 1}));

// The reader and the action may be made in either order on the swipe zone.
class SwipeFrameTest : public SwipeToLaneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwipeFrameTest, FirstLaneMovementShowsInTheFrameOfTheSwipe) {
    SwipeZone zone = MakeSwipeZone(GetParam());
    LaneRunner* runner = MakeRunner();
    Down(kStart);
    Frame();
    Move(kStart + Vec2{100, 0});
    Frame();
    ASSERT_EQ(zone.reader->GetNowSwipe(), Swipe::RIGHT);             // classified in this frame...
    // A lane is 3 units and the slide takes one second, so one frame at 30 per second covers 0.1.
    EXPECT_FLOAT_EQ(runner->transform().position().z, -3.0f / 30);  // ...and already moving
    EXPECT_TRUE(runner->_isMoving);
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, SwipeFrameTest, ::testing::Bool());

TEST_F(SwipeToLaneTest, HoldingStillAfterASwipeChangesOneLaneOnly) {
    SwipeZone zone = MakeSwipeZone();
    // Five lanes start the runner in lane 3, and a 0.2 s slide lasts six frames. A swipe still
    // standing after that would carry it on to lane 5 within the 30 frames.
    LaneRunner* runner = MakeRunner({.lanes = 5, .laneTime = 0.2f});
    Down(kStart);
    Frame();
    Move(kStart + Vec2{100, 0});
    Frame(30);  // the finger rests long after the slide has ended
    EXPECT_EQ(runner->_currentLane, 4);
    EXPECT_FALSE(runner->_isMoving);
    EXPECT_EQ(zone.reader->GetNowSwipe(), Swipe::NONE);

    // Going on from where it rests is a new swipe, judged against the later-frame threshold.
    Move(kStart + Vec2{170, 0});
    // The reset moved the start to 100, so 170 is only 70 px, short of 80, while 190 makes 90.
    Frame();
    EXPECT_EQ(runner->_currentLane, 4);
    Move(kStart + Vec2{190, 0});
    Frame(30);
    EXPECT_EQ(runner->_currentLane, 5);
}

TEST_F(SwipeToLaneTest, ShortFlickIsATapAndNoLaneChange) {
    SwipeZone zone = MakeSwipeZone();
    LaneRunner* runner = MakeRunner();
    Down(kStart);
    Frame();
    Move(kStart + Vec2{20, 0});
    Frame();
    // A movement below the threshold raises the flag while the finger is still down.
    EXPECT_TRUE(zone.action->tapFlag);
    Up(kStart + Vec2{20, 0});
    Frame();
    EXPECT_EQ(zone.reader->GetNowFlick(), ScreenInput::FlickDirection::TAP);
    Frame(10);
    EXPECT_FALSE(zone.action->tapFlag);
    EXPECT_EQ(runner->_currentLane, 2);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(SwipeToLaneTest, SecondFingerDoesNotSteer) {
    MakeSwipeZone();
    LaneRunner* runner = MakeRunner();
    Down(kStart);
    Frame();
    Down(kStart + Vec2{0, -400}, 1);
    Frame();
    Move(kStart + Vec2{-300, -400}, 1);
    // Read as a swipe, this would have taken the runner to lane 1.
    Frame(5);
    EXPECT_EQ(runner->_currentLane, 2);
    Move(kStart + Vec2{100, 0});
    Frame(40);
    EXPECT_EQ(runner->_currentLane, 3);
}

TEST_F(SwipeToLaneTest, SwipeWithoutInputServiceIsDropped) {
    SwipeZone zone = MakeSwipeZone();
    LaneRunner* runner = MakeRunner();
    engine::GameObject::Destroy(&buttons->gameObject());
    // Lets a frame pass after the Destroy call, before the swipe starts; buttons is not used again
    // in this test.
    Frame();
    Play("0 swipe left");
    Frame(10);
    EXPECT_EQ(runner->_currentLane, 2);
    EXPECT_EQ(zone.reader->GetNowSwipe(), Swipe::NONE);
}

struct KeyCase {
    const char* script;
    int lane;
    int jumps;
};

class KeyboardTest : public SwipeToLaneTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, VirtualButtonsReachTheRunner) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Play(GetParam().script);
    Frame();  // a lane change shows in the frame of the key
    // Unlike an upward swipe, a key press is delivered once, so one jump is expected without
    // setting a cooldown.
    EXPECT_EQ(runner->_currentLane, GetParam().lane);
    EXPECT_EQ(runner->_isMoving, GetParam().lane != 2);
    Frame(40);
    EXPECT_EQ(jumpEvents.jumps, GetParam().jumps);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTest,
                         ::testing::Values(KeyCase{"0 key Left", 1, 0}, KeyCase{"0 key Right", 3, 0},
                                           KeyCase{"0 key Up", 2, 1}, KeyCase{"0 key Down", 2, 0},
                                           KeyCase{"0 key MainAction", 2, 1}, KeyCase{"0 key Space", 2, 1}));

TEST_F(SwipeToLaneTest, PauseKeyPausesAndUnpauses) {
    LaneRunner* runner = MakeRunner();
    // The entries are 0.1 s or three frames apart, so each Frame(3) below takes in one more. The
    // script has to run on while timeScale is 0, or the second Pause would never come.
    Play("0 key Pause\n0.1 key Left\n0.2 key Pause\n0.3 key Left\n");
    Frame();
    EXPECT_EQ(state->Status, GameStatus::Paused);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Frame(3);
    EXPECT_EQ(runner->_currentLane, 2);  // no lane change while paused
    Frame(3);
    EXPECT_EQ(state->Status, GameStatus::GameInProgress);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    Frame(3);
    EXPECT_EQ(runner->_currentLane, 1);
}

TEST_F(SwipeToLaneTest, LeftButtonAnswersTheEndOfARunWithLeftRightControls) {
    LaneRunner* runner = MakeRunner();
    const struct {
        Controls scheme;
        GameStatus status;
        int gameOver, lifeLost;
    } cases[] = {
        {Controls::LeftRight, GameStatus::GameOver, 1, 0},
        {Controls::LeftRight, GameStatus::LifeLost, 0, 1},
        {Controls::Swipe, GameStatus::GameOver, 0, 0},
        {Controls::Swipe, GameStatus::LifeLost, 0, 0},
    };
    // No frames run here: LeftButtonDown acts within the call. With LeftRight controls it triggers
    // the action for the status, with Swipe controls neither, and in no case may the runner leave
    // lane 2.
    for (auto c : cases) {
        level->gameOverActions = level->lifeLostActions = 0;
        level->ControlScheme = c.scheme;
        state->Status = c.status;
        buttons->LeftButtonDown();
        EXPECT_EQ(level->gameOverActions, c.gameOver);
        EXPECT_EQ(level->lifeLostActions, c.lifeLost);
        EXPECT_EQ(runner->_currentLane, 2);
    }
    // Back in a running game the same button steers again, so the lane held above because of the
    // status.
    level->ControlScheme = Controls::LeftRight;
    state->Status = GameStatus::GameInProgress;
    buttons->LeftButtonDown();
    EXPECT_EQ(runner->_currentLane, 1);
}

}  // namespace
}  // namespace sdtest
