/*
 * Feeds touch events to a ScreenInput and checks how it classifies a moving finger as a swipe and
 * a lifted one as a flick. Positions are offsets from one fixed starting point, and the fixture's
 * helpers run a frame after each event, so one call stands for one frame of the gesture. The
 * reader keeps its state between frames and needs two frames without a finger to clear it, which
 * is why the looping tests run spare frames between cases. The later tests cover that two-step
 * reset and the choice of finger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "player/ScreenInput.h"

namespace sdtest {
namespace {

using engine::Vec2;
using Trevik::Kelvor::ScreenInput;
using Swipe = ScreenInput::SwipeDirection;
using Flick = ScreenInput::FlickDirection;

constexpr Vec2 kStart{540, 960};

// The reader alone, fed with real touches; nothing resets it but the lifted finger.
class ScreenInputTest : public ::testing::Test {
protected:
    engine::Engine eng;
    ScreenInput* reader = nullptr;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        reader = engine::GameObject::Create("SwipeZone")->AddComponent<ScreenInput>();
    }
    void Frame() { eng.Step(1.0 / 30); }
    void Down(Vec2 offset) {
        engine::Input::Get().PushTouchDown(0, kStart + offset);
        Frame();
    }
    // Two calls make two movement frames, and the difference matters: the first movement of a
    // gesture is judged by SwipeMinRange1st, later ones by SwipeMinRange2nd.
    void Move(Vec2 offset) {
        engine::Input::Get().PushTouchMove(0, kStart + offset);
        Frame();
    }
    void Up(Vec2 offset) {
        engine::Input::Get().PushTouchUp(0, kStart + offset);
        Frame();
    }
    // One finger's event by its id, seen in the next frame.
    void Finger(char event, int id, Vec2 offset) {
        auto& in = engine::Input::Get();
        if (event == 'd') in.PushTouchDown(id, kStart + offset);
        if (event == 'm') in.PushTouchMove(id, kStart + offset);
        if (event == 'u') in.PushTouchUp(id, kStart + offset);
        Frame();
    }
};

// With the default distances a first movement must exceed 50 px, a later one 80 px horizontally or
// 50 px vertically. The vertical axis wins only from about 1.3 times the horizontal: 120 against
// 100 is still RIGHT, 140 is UP. In the last case 60 is less than 1.3 times 70, so horizontal
// wins, but 70 falls short of 80 and the earlier RIGHT stays.
TEST_F(ScreenInputTest, SwipeClassification) {
    const struct Case {
        const char* what;
        std::vector<Vec2> moves;  // one movement frame each, measured from where the finger came down
        Swipe expected;
    } cases[] = {
        {"60 px right on the first movement frame", {{60, 0}}, Swipe::RIGHT},
        {"60 px right on a later movement frame", {{10, 0}, {60, 0}}, Swipe::TAP},
        {"60 px left on the first movement frame", {{-60, 0}}, Swipe::LEFT},
        {"exactly the threshold is still a tap", {{50, 50}}, Swipe::TAP},
        {"100 / 120: horizontal wins below 1.3 times", {{100, 120}}, Swipe::RIGHT},
        {"100 / 140: vertical wins", {{100, 140}}, Swipe::UP},
        {"finger towards the top of the screen is up", {{0, 60}}, Swipe::UP},
        {"finger towards the bottom is down", {{0, -60}}, Swipe::DOWN},
        {"30 / 60 on a later movement frame", {{0, 10}, {30, 60}}, Swipe::UP},
        {"a reading short on its winning axis keeps the last direction", {{60, 0}, {-70, 60}}, Swipe::RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down({});
        for (Vec2 m : c.moves) Move(m);
        EXPECT_EQ(reader->GetNowSwipe(), c.expected);
        const Vec2 last = c.moves.back();
        // The measurements follow the latest movement even where the direction was kept: {-70, 60}
        // gives a SwipeRange of {70, 60}, a GetSwipeRange of 70 and the signed vector as it is.
        EXPECT_EQ(reader->SwipeRange, (Vec2{std::abs(last.x), std::abs(last.y)}));
        EXPECT_EQ(reader->GetSwipeRange(), std::max(std::abs(last.x), std::abs(last.y)));
        EXPECT_EQ(reader->GetSwipeRangeVec(), last);
        EXPECT_TRUE(reader->swipingFlag);
        Up(last);
        Frame();
        Frame();  // the lifted finger clears everything for the next case
        ASSERT_EQ(reader->GetNowSwipe(), Swipe::NONE);
        ASSERT_EQ(reader->GetNowFlick(), Flick::NONE);
    }
}

// A flick is judged on lifting, by the distance from the start to the release point. 30 px on an
// axis is still a tap and 31 is not. The larger axis wins without the 1.3 factor, so {100, 120} is
// UP here but RIGHT as a swipe.
TEST_F(ScreenInputTest, FlickClassification) {
    const struct Case {
        const char* what;
        Vec2 lift;
        Flick expected;
    } cases[] = {
        {"lifted after 20 px", {20, 0}, Flick::TAP},
        {"within both tap distances", {30, -30}, Flick::TAP},
        {"just past the tap distance", {31, 0}, Flick::RIGHT},
        {"left", {-100, 20}, Flick::LEFT},
        {"no bias towards horizontal", {100, 120}, Flick::UP},
        {"a tie goes vertical", {-100, -100}, Flick::DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down({});
        Up(c.lift);
        EXPECT_EQ(reader->GetNowFlick(), c.expected);
        EXPECT_EQ(reader->InputEND, kStart + c.lift);
        EXPECT_FALSE(reader->swipingFlag);
        EXPECT_EQ(reader->SwipeRange, (Vec2{0, 0}));  // a flick measures nothing for the swipe
        Frame();
        Frame();
    }
}

TEST_F(ScreenInputTest, LiftedFingerClearsTheGestureOnTheSecondRequest) {
    Down({});
    Move({100, 0});
    // One movement frame is enough to put the later pair in force; lifting the finger brings the
    // first pair back.
    EXPECT_EQ(reader->SwipeMinRange, reader->SwipeMinRange2nd);
    Up({200, 0});
    EXPECT_EQ(reader->GetNowFlick(), Flick::RIGHT);
    EXPECT_EQ(reader->SwipeMinRange, reader->SwipeMinRange1st);
    Frame();  // no finger: the first request only counts
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::RIGHT);
    EXPECT_EQ(reader->NoneCountNow, 1);
    Frame();
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::NONE);
    EXPECT_EQ(reader->GetNowFlick(), Flick::NONE);
    EXPECT_EQ(reader->GetSwipeRange(), 0.0f);
    EXPECT_EQ(reader->GetSwipeRangeVec(), (Vec2{0, 0}));
    EXPECT_EQ(reader->NoneCountNow, 0);
    Frame();
    EXPECT_EQ(reader->NoneCountNow, 0);  // nothing left to clear: no more requests
}

TEST_F(ScreenInputTest, ResetMeasuresAContinuingGestureFromWhereTheFingerIs) {
    Down({});
    Move({100, 0});
    // Called by hand while the finger is still down: the first call only counts, the second clears
    // the swipe and moves InputSTART to the finger, so 190 is measured as 90 px and passes the 80
    // px limit.
    reader->ResetParameter();
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::RIGHT);
    reader->ResetParameter();
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::NONE);
    EXPECT_EQ(reader->InputSTART, (kStart + Vec2{100, 0}));
    Move({190, 0});  // 90 px from the new start, judged against the later-frame threshold
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::RIGHT);
}

TEST_F(ScreenInputTest, OnlyTheFirstFingerIsRead) {
    Down({});
    engine::Input::Get().PushTouchDown(1, kStart + Vec2{0, -300});
    Frame();
    // If this finger were read, its 300 px to the right would show as RIGHT.
    engine::Input::Get().PushTouchMove(1, kStart + Vec2{300, -300});
    Frame();
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::NONE);
    EXPECT_EQ(reader->InputSTART, kStart);
    Move({-100, 0});
    EXPECT_EQ(reader->GetNowSwipe(), Swipe::LEFT);
}

TEST_F(ScreenInputTest, OtherFingersAreIgnoredUntilNoFingerIsDown) {
    const struct Case {
        const char* what;
        // Finger events after the first finger (id 0) came down at the start: d(own), m(ove), u(p).
        std::vector<std::tuple<char, int, Vec2>> events;
    } cases[] = {
        {"the second finger steers once the first lifts",
         {{'d', 1, {0, -300}}, {'u', 0, {}}, {'m', 1, {-300, -300}}, {'m', 1, {-300, 0}}}},
        {"a new finger takes the first one's id while the second is still down",
         {{'d', 1, {0, -300}}, {'u', 0, {}}, {'d', 0, {200, 0}}, {'m', 0, {-100, 0}}, {'m', 0, {-300, 200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down({});
        // Both directions are ruled out because they would come from different mix-ups. In the
        // second case the new finger at {-100, 0} is LEFT from its own start, but {-100, 300} and
        // so UP from the second finger's start.
        for (auto [event, id, offset] : c.events) {
            Finger(event, id, offset);
            EXPECT_NE(reader->GetNowSwipe(), Swipe::LEFT);
            EXPECT_NE(reader->GetNowSwipe(), Swipe::UP);
        }
        // Every finger lifts: the next finger down is followed again.
        for (int id = 0; id < 2; ++id) engine::Input::Get().PushTouchUp(id, kStart);
        Frame();
        Frame();
        Frame();
        ASSERT_EQ(engine::Input::touchCount(), 0);
        // Id 1 this time, so the finger followed after a full release need not be id 0.
        Finger('d', 1, {});
        Finger('m', 1, {-100, 0});
        EXPECT_EQ(reader->GetNowSwipe(), Swipe::LEFT);
        Finger('u', 1, {-100, 0});
        Frame();
        Frame();
    }
}

}  // namespace
}  // namespace sdtest
