/*
 * Covers the text scripts that drive the game's input, from parsing to playback. The parse tests
 * check the resulting actions, or the line number an error carries. The playback tests hand parsed
 * actions to ScriptedInput and step the engine at 30 frames a second, so a script time of t
 * seconds should show up in frame t * 30, counted from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputAll.h"

using namespace engine;

namespace {

TEST(InputScriptParse, ReadsEveryActionSkippingCommentsAndSortsByTime) {
    auto actions = InputScript::Parse(
        "# a bot run\n"
        "\n"
        "2.5 key Pause   # pause\n"
        "0.5 swipe left\n"
        "1 tap 540 1700\n"
        "  1 key space\n"
        "0.5 swipe up");
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind, InputScriptAction::Kind::Swipe);
    EXPECT_EQ(actions[0].direction, SwipeDirection::Left);
    // Line numbers count comments and blank lines too, so an action can be traced back to the
    // text.
    EXPECT_EQ(actions[0].line, 4);
    EXPECT_EQ(actions[1].direction, SwipeDirection::Up);
    EXPECT_EQ(actions[1].line, 7);
    EXPECT_EQ(actions[2].kind, InputScriptAction::Kind::Tap);
    EXPECT_EQ(actions[2].point, (Vec2{540, 1700}));
    // The script says "space"; the parser stores the key under its proper spelling.
    EXPECT_EQ(actions[3].key, "Space");
    EXPECT_EQ(actions[4].key, "Pause");
    EXPECT_DOUBLE_EQ(actions[4].time, 2.5);
}

TEST(InputScriptParse, BackgroundSendsTheAppToTheBackground) {
    auto actions = InputScript::Parse("3 background # a phone's home button");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, InputScriptAction::Kind::Background);
    EXPECT_DOUBLE_EQ(actions[0].time, 3);
}

TEST(InputScriptParse, MalformedLineReportsItsNumber) {
    struct Case {
        const char* text;
        int line;
    };
    // Some rows turn on number parsing: "nan" parses as a floating-point value but is no usable
    // time, and 1e39 lies beyond the largest float, about 3.4e38. "1.0" alone has a time but no
    // action.
    const Case cases[] = {
        {"0 swipe left\nsoon swipe left", 2},
        {"# header\n\n-1 key Pause", 3},
        {"0 jump", 1},
        {"0 swipe", 1},
        {"0 swipe sideways", 1},
        {"0 tap 10", 1},
        {"0 tap ten 20", 1},
        {"0 key Fly", 1},
        {"0 key Pause now", 1},
        {"1.0\n", 1},
        {"0 swipe left\n0 tap 1 2 3", 2},
        {"nan key Pause", 1},
        {"0 background now", 1},
        {"0 tap 1e39 5", 1},
        {"0 tap 5 -1e39", 1},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            // Searching with rfind from position 0 can match only at the start, so this is a
            // prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(InputScriptParse, MissingFileIsAnError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/bot.txt"), InputScriptError);
}

struct ScriptPlayback : ::testing::Test {
    Engine eng;
    void SetUp() override { engine::ProcessState::ResetAll(); }
    void Step() { eng.Step(1.0 / 30); }
};

TEST_F(ScriptPlayback, ActionsStartAtTheirSecondInRealTime) {
    Time::timeScale = 0;  // a paused game still plays the script
    ScriptedInput::Get().Play(InputScript::Parse("0.5 key Pause\n1 tap 100 200"));
    int pauseFrame = -1, tapFrame = -1;
    // 0.5 s * 30 is frame 15 and 1 s * 30 is frame 30. The ten or so frames after that let the tap
    // finish, which the idle check needs.
    for (int f = 0; f < 40; ++f) {
        Step();
        if (Input::GetButtonDown("Pause")) pauseFrame = f;
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) {
            tapFrame = f;
            EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
        }
    }
    EXPECT_EQ(pauseFrame, 15);
    EXPECT_EQ(tapFrame, 30);
    EXPECT_TRUE(ScriptedInput::Get().idle());
}

TEST_F(ScriptPlayback, BackgroundActionTellsTheAppAtItsSecond) {
    struct Listener : EventListener<ApplicationWillEnterBackground> {
        int heardAtFrame = -1, heard = 0, frame = 0;
        Listener() { EventBus<ApplicationWillEnterBackground>::Subscribe(this); }
        ~Listener() override { EventBus<ApplicationWillEnterBackground>::Unsubscribe(this); }
        void OnEvent(const ApplicationWillEnterBackground&) override {
            heardAtFrame = frame;
            ++heard;
        }
    } listener;
    ScriptedInput::Get().Play(InputScript::Parse("0.5 background"));
    // The counter moves on after each Step, so OnEvent records the index of the frame being run.
    // Going on to frame 30 would reveal a second notification.
    for (; listener.frame < 30; ++listener.frame) Step();
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(listener.heardAtFrame, 15);
}

TEST_F(ScriptPlayback, KeyActionPressesThenReleasesNextFrame) {
    ScriptedInput::Get().Play(InputScript::Parse("0 key Left"));
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Left"));
    // The script names a virtual button, yet playback presses a real key bound to it, so both
    // views must agree.
    EXPECT_TRUE(Input::GetKey(Key::LeftArrow));
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Left"));
}

}  // namespace
