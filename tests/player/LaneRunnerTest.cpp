/*
 * Checks how a runner changes lanes, jumps, dies and blinks, in a small run built by the base
 * fixture instead of a loaded scene. Requests such as LeftStart and UpStart are called directly. A
 * lane change starts sliding inside the call and goes on frame by frame, while a jump only sets a
 * trigger that the next physics step uses up. Both count only while the state says the game is in
 * progress, so tests change that state to see requests dropped. Frames last 1/30 s, which the
 * expected positions and waits build on.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"

namespace sdtest {
namespace {

using engine::Vec3;

class LaneRunnerTest : public RunFixture {};

TEST_F(LaneRunnerTest, StartsInTheMiddleLane) {
    // Lanes count from 1. An even number has no middle lane and the lower of the two inner ones is
    // taken, (lanes + 1) / 2 in whole numbers: 4 gives 2 and 5 gives 3.
    const struct {
        int lanes, lane;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.lanes);
        EXPECT_EQ(MakeRunner({.lanes = c.lanes})->_currentLane, c.lane);
    }
}

TEST_F(LaneRunnerTest, OutermostLanesStopTheRunner) {
    LaneRunner* runner = MakeRunner();
    runner->LeftStart();
    EXPECT_TRUE(runner->_isMoving);  // the slide's first step ran inside the call
    EXPECT_EQ(runner->_currentLane, 1);
    RunUntilSettled(runner);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 3}));  // left is +z

    runner->LeftStart();
    // Already in lane 1: the request is refused before any slide starts, not cut short on the way.
    EXPECT_FALSE(runner->_isMoving);
    EXPECT_EQ(runner->_currentLane, 1);

    runner->RightStart();
    // Each slide has to end before the next request, because one made during a slide would be
    // lost.
    RunUntilSettled(runner);
    runner->RightStart();
    RunUntilSettled(runner);
    EXPECT_EQ(runner->_currentLane, 3);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, -3}));

    runner->RightStart();
    // Forty frames would show a slide that began late, which a check right after the call could
    // miss.
    Frame(40);
    EXPECT_EQ(runner->_currentLane, 3);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, -3}));
}

TEST_F(LaneRunnerTest, SlideTakesTheLaneChangeTimeAndEndsExactlyOnTheLane) {
    LaneRunner* runner = MakeRunner({.laneTime = 0.5f});
    Frame();  // a frame time is known
    runner->RightStart();
    // Three units in 0.5 s make 6 per second, or 0.2 for a frame of 1/30 s, so the runner stands
    // at -0.2 before any further frame is stepped.
    EXPECT_FLOAT_EQ(runner->transform().position().z, -3.0f * (1.0f / 30) / 0.5f);
    // Together with the step inside the call these make 15 steps of 0.2, the full 3 units, yet the
    // slide has still to close.
    Frame(14);
    EXPECT_TRUE(runner->_isMoving);
    const int more = RunUntilSettled(runner);
    EXPECT_LE(more, 3);  // 15 frames of 1/30 s reach the lane; the slide ends on a frame after that
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, -3}));
}

TEST_F(LaneRunnerTest, RequestDuringASlideIsDropped) {
    LaneRunner* runner = MakeRunner();
    runner->LeftStart();
    Frame(5);
    runner->RightStart();
    // The lane number changes when a slide starts, not when it ends, so it already reads 1 and the
    // refused request leaves it there.
    EXPECT_EQ(runner->_currentLane, 1);
    RunUntilSettled(runner);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 3}));
    Frame(40);  // nothing was queued
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 3}));
}

TEST_F(LaneRunnerTest, RequestsOutsideAGameInProgressAreIgnored) {
    LaneRunner* runner = MakeRunner();
    for (GameStatus s : {GameStatus::BeforeGameStart, GameStatus::Paused, GameStatus::GameOver, GameStatus::LifeLost,
                         GameStatus::GoalReached}) {
        SCOPED_TRACE(static_cast<int>(s));
        state->Status = s;
        runner->LeftStart();
        runner->RightStart();
        // A frame passes before the checks, so a request that was kept instead of dropped would
        // show.
        Frame();
        EXPECT_EQ(runner->_currentLane, 2);
        EXPECT_FALSE(runner->_isMoving);
        EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 0}));
    }
}

TEST_F(LaneRunnerTest, SeveralUpRequestsInOnePhysicsStepMakeOneJump) {
    // Gravity is off so that the vertical speed after the step comes from the jump alone.
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Jumper* jumper = runner->GetComponent<Jumper>();
    Frame();
    runner->UpStart();
    runner->UpStart();
    runner->UpStart();
    EXPECT_EQ(jumpEvents.jumps, 0);  // the jump waits for the physics step
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 1);
    // Three requests cost one of the two jumps: they set the same trigger, and a single physics
    // step uses it up.
    EXPECT_EQ(jumper->_numberOfJumpsLeft, 1);
    EXPECT_FALSE(runner->_jumpTrigger);
    EXPECT_FLOAT_EQ(runner->GetComponent<engine::Rigidbody>()->velocity.y, 20.0f);
}

TEST_F(LaneRunnerTest, JumpRequestsCountOnlyWhileTheGameIsInProgress) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Frame();
    for (GameStatus s : {GameStatus::BeforeGameStart, GameStatus::Paused, GameStatus::GameOver, GameStatus::LifeLost,
                         GameStatus::GoalReached}) {
        SCOPED_TRACE(static_cast<int>(s));
        state->Status = s;
        runner->UpStart();
        runner->MainActionStart();
        Frame(3);
        // Back in play, a trigger that had been set in the other state would now turn into a jump.
        state->Status = GameStatus::GameInProgress;
        Frame(3);  // nothing was kept for later
        EXPECT_EQ(jumpEvents.jumps, 0);
    }
}

TEST_F(LaneRunnerTest, RequestWaitingForThePhysicsStepIsDroppedByAPause) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Frame();
    runner->UpStart();
    state->Pause();  // in the same frame, before any physics step
    Frame(10);
    state->UnPause();
    Frame(10);
    EXPECT_EQ(jumpEvents.jumps, 0);
}

TEST_F(LaneRunnerTest, JumpRequestWithoutPlayableCharactersIsDropped) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    level->CurrentPlayableCharacters.clear();
    runner->UpStart();
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 0);
    // The trigger is cleared although no jump came of it, so the request cannot fire later when a
    // character is there again.
    EXPECT_FALSE(runner->_jumpTrigger);
}

TEST_F(LaneRunnerTest, RunnerWithoutJumpComponentUsesThatOfTheFirstPlayableCharacter) {
    engine::GameObject* lead = engine::GameObject::Create("Lead");
    lead->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* leadCharacter = lead->AddComponent<PlayableCharacter>();
    auto* leadJumper = lead->AddComponent<Jumper>();
    // Goes in at the front because the runner borrows the jump component of the first character on
    // the list.
    level->CurrentPlayableCharacters.insert(level->CurrentPlayableCharacters.begin(), leadCharacter);
    LaneRunner* runner = MakeRunner();
    Frame();
    runner->UpStart();
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 1);
    EXPECT_EQ(leadJumper->_numberOfJumpsLeft, 1);
    EXPECT_EQ(runner->_jumper.get(), leadJumper);
}

TEST_F(LaneRunnerTest, JumpsRefillOnceLandedOnTheGround) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->layer = engine::LayerMask::Ground;
    ground->AddComponent<engine::BoxCollider>(Vec3{40, 1, 40});
    // The box is 1 high, so its centre at -0.5 puts the top face at 0, and a runner at 0.5 is 0.5
    // above the ground.
    ground->transform().SetPosition({0, -0.5f, 0});
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true});
    runner->transform().SetPosition({0, 0.5f, 0});
    auto* jumper = runner->GetComponent<Jumper>();
    auto* body = runner->GetComponent<engine::Rigidbody>();
    Frame(10);
    EXPECT_TRUE(jumper->_grounded);
    EXPECT_NEAR(jumper->_distanceToTheGround, 0.5f, 0.01f);
    // The runner leaves the ground to its jump component.
    EXPECT_EQ(runner->DistanceToTheGround, -1);
    EXPECT_FALSE(runner->_grounded);

    runner->UpStart();
    Frame();
    EXPECT_EQ(jumper->_numberOfJumpsLeft, 1);
    // Waits for a real fall. The limit of 300 frames makes the test fail instead of hanging if the
    // speed is never reached.
    for (int i = 0; i < 300 && body->velocity.y > -10; ++i) Frame();
    ASSERT_LT(body->velocity.y, -10);
    runner->UpStart();  // the second jump starts from rest, not against the fall
    Frame();
    EXPECT_EQ(jumper->_numberOfJumpsLeft, 0);
    // A jump from rest gives 20, less what gravity takes within the frame. Added to a fall faster
    // than 10 it would stay below 10.
    EXPECT_GT(body->velocity.y, 19.0f);

    runner->UpStart();
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 2);  // none left in the air

    for (int i = 0; i < 1000 && jumper->_numberOfJumpsLeft == 0; ++i) Frame();
    // Landing gives back both jumps at once, not one at a time.
    EXPECT_EQ(jumper->_numberOfJumpsLeft, 2);
    EXPECT_NEAR(runner->transform().position().y, 0.5f, 0.05f);
    runner->UpStart();
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 3);
}

TEST_F(LaneRunnerTest, JumpNeverRisesFasterThanOneJumpFromRest) {
    // Jump force 20 on a body of mass 1: one jump from rest rises at 20.
    const struct {
        const char* what;
        // Vertical speed at the request and after the physics step. A fall at -12 ends at 20 and
        // not 8, a climb at 15 ends at 20 and not 35, and 30 is left alone.
        float before, after;
    } cases[] = {
        {"falling: from rest", -12, 20},
        {"at rest", 0, 20},
        {"second jump on the way up: restarts the climb, no stacking", 15, 20},
        {"already rising faster: no push", 30, 30},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes a runner of its own, and the one destroyed at the end of the case before
        // must not stay on the list.
        level->CurrentPlayableCharacters.clear();
        LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
        Frame();
        auto* body = runner->GetComponent<engine::Rigidbody>();
        body->velocity = {0, c.before, 0};
        // The counter runs on through the cases, so each compares with its value just before the
        // request.
        const int jumps = jumpEvents.jumps;
        runner->UpStart();
        Frame();
        EXPECT_EQ(jumpEvents.jumps, jumps + 1);  // a jump all the same: one used, "Jump" raised
        EXPECT_FLOAT_EQ(body->velocity.y, c.after);
        engine::GameObject::Destroy(&runner->gameObject());
    }
}

TEST_F(LaneRunnerTest, DownAndJumpRequestsChangeNothing) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Frame();
    runner->DownStart();
    // JumpStart does not jump, in spite of its name; UpStart and MainActionStart do.
    runner->JumpStart();
    Frame(3);
    EXPECT_EQ(runner->_currentLane, 2);
    EXPECT_FALSE(runner->_isMoving);
    EXPECT_FALSE(runner->_jumpTrigger);
    EXPECT_EQ(jumpEvents.jumps, 0);
    EXPECT_EQ(runner->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(LaneRunnerTest, MainActionJumps) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true, .gravity = false});
    Frame();
    runner->MainActionStart();
    Frame();
    EXPECT_EQ(jumpEvents.jumps, 1);
    EXPECT_EQ(runner->_currentLane, 2);
}

TEST_F(LaneRunnerTest, LaneChangeDuringAJumpHoldsTheHeight) {
    LaneRunner* runner = MakeRunner({.jumper = true, .body = true});
    runner->UpStart();
    Frame(3);
    // The height the slide has to keep. The check after it makes sure the runner is really in the
    // air.
    const float height = runner->transform().position().y;
    ASSERT_GT(height, 1.0f);
    runner->LeftStart();
    int frames = 0;
    for (; frames < 60; ++frames) {
        Frame();
        // Leaves before the height is compared, because in the frame that ends the slide the body
        // moves the runner again.
        if (!runner->_isMoving) break;
        // Compared exactly: during the slide the height is held, not merely kept close.
        ASSERT_EQ(runner->transform().position().y, height) << "frame " << frames;
    }
    EXPECT_EQ(runner->transform().position().z, 3.0f);
    EXPECT_NE(runner->transform().position().y, height);  // in the slide's closing frame the body takes over
}

TEST_F(LaneRunnerTest, AnimatorFollowsTheBody) {
    LaneRunner* runner = nullptr;
    {
        engine::BuildScope build;
        runner = MakeRunner({.body = true, .gravity = false});
        runner->gameObject().AddComponent<engine::Animator>();
    }
    auto* animator = runner->GetComponent<engine::Animator>();
    runner->GetComponent<engine::Rigidbody>()->velocity = {0, 4, 0};
    Frame();
    EXPECT_FLOAT_EQ(animator->GetFloat("VerticalSpeed"), 4.0f);
    EXPECT_TRUE(animator->HasParameter("Grounded"));
    EXPECT_FALSE(animator->GetBool("Grounded"));

    runner->UseDefaultAnimator = false;
    runner->GetComponent<engine::Rigidbody>()->velocity = {0, 7, 0};
    Frame();
    // With the flag off the parameter keeps its last value, 4, although the body now rises at 7.
    EXPECT_FLOAT_EQ(animator->GetFloat("VerticalSpeed"), 4.0f);
}

TEST_F(LaneRunnerTest, LeavingTheDeathBoundsAsksTheRunControllerToKill) {
    // The bounds reach to 5 along z and the runner's box half a unit each way. At 5.4 its near
    // side is at 4.9, still inside; at 5.6 it is at 5.1 and the box is out.
    level->DeathBounds = engine::Bounds({0, 0, 0}, {10, 10, 10});
    LaneRunner* runner = MakeRunner();
    runner->transform().SetPosition({0, 0, 5.4f});  // the box still reaches into the bounds
    Frame(3);
    EXPECT_TRUE(level->killed.empty());
    runner->transform().SetPosition({0, 0, 5.6f});
    Frame();
    ASSERT_FALSE(level->killed.empty());
    EXPECT_EQ(level->killed.front().get(), runner);
}

TEST_F(LaneRunnerTest, DieLeavesTheExplosionAtTheBoxCentre) {
    engine::Engine::RegisterTemplate("TestExplosion", [] { return engine::GameObject::Create("TestExplosion"); });
    LaneRunner* runner = MakeRunner();
    runner->Explosion = "TestExplosion";
    // Moves the box centre off the runner's origin, so the two can be told apart: {2, 0, 3} plus
    // {0, 1, 0} gives {2, 1, 3}.
    runner->GetComponent<engine::BoxCollider>()->center = {0, 1, 0};
    runner->transform().SetPosition({2, 0, 3});
    engine::Ref<LaneRunner> ref(runner);
    runner->Die();
    engine::GameObject* boom = engine::GameObject::Find("TestExplosion");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->transform().position(), (Vec3{2, 1, 3}));
    // The explosion is there as soon as Die returns; that the runner is gone is checked a frame
    // later.
    Frame();
    EXPECT_FALSE(ref);
}

// A runner with one renderer of its own and one on a child object, so that a blink has to reach
// both.
class DamagedBlinkTest : public RunFixture {
protected:
    LaneRunner* runner = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* wheels = nullptr;

    void SetUp() override {
        // The base comes first, as MakeRunner needs the run it sets up.
        RunFixture::SetUp();
        runner = MakeRunner();
        body = runner->gameObject().AddComponent<engine::MeshRenderer>();
        engine::GameObject* child = engine::GameObject::Create("Wheels", &runner->transform());
        wheels = child->AddComponent<engine::MeshRenderer>();
    }
};

TEST_F(DamagedBlinkTest, ZeroSecondsTogglesOnceAndRestoresAfterTheWait) {
    wheels->SetEnabled(false);  // the end state is all shown, whatever the start
    // The sequence runs on the level and takes its first toggle inside this call: the body goes
    // dark and the wheels, hidden before, appear.
    level->StartSequence(runner->DamagedBlink(0));
    EXPECT_FALSE(body->enabled());
    EXPECT_TRUE(wheels->enabled());
    // One step of 0.04 s does not end the wait. The second does, and then both are shown instead
    // of being toggled back.
    eng.Step(0.04);
    EXPECT_FALSE(body->enabled());
    EXPECT_TRUE(wheels->enabled());
    eng.Step(0.04);
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(wheels->enabled());
}

TEST_F(DamagedBlinkTest, KeepsBlinkingWhatIsLeftOfADestroyedRunner) {
    level->StartSequence(runner->DamagedBlink(1.5f));
    int bodyFlips = 0;
    // Read after the first toggle, which has already happened, so only later changes are counted.
    bool wasEnabled = body->enabled();
    for (int i = 0; i < 12; ++i) {
        Frame();
        if (body->enabled() != wasEnabled) ++bodyFlips;
        wasEnabled = body->enabled();
    }
    EXPECT_GE(bodyFlips, 3);
    // About 0.6 s of the 1.5 s have passed by the time the runner dies, so the blink has to go on
    // first without the child and then without the runner.
    engine::GameObject::Destroy(&wheels->gameObject());
    Frame(5);
    runner->Die();
    Frame(60);  // the blink runs on the run controller and skips what is gone
    SUCCEED();
}

TEST_F(DamagedBlinkTest, EndsWithEveryRendererShown) {
    level->StartSequence(runner->DamagedBlink(0.3f));
    // Two blinks toggle the same renderers and can undo each other, so the end must switch them on
    // outright. The 60 frames last 2 s, well past both.
    level->StartSequence(runner->DamagedBlink(0.5f));  // two blinks over the same meshes
    Frame(60);
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(wheels->enabled());
}

}  // namespace
}  // namespace sdtest
