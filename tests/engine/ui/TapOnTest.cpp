/*
 * Checks the scripted "tap-on NAME" action from parsing to the click it causes. The parser yields
 * an action carrying a widget name, and while playing, the input asks its widgetLocator hook for
 * that widget's screen position. The hook has to be set before the script is played.
 */
#include "engine/ui/WidgetLocator.h"
#include "UiFixture.h"

namespace {

using namespace engine;

// The name is exactly one word: leaving it out or giving two throws.
TEST(InputScriptTapOn, ParsesTheWidgetName) {
    auto actions = InputScript::Parse("1.5 tap-on StartButton\n");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, InputScriptAction::Kind::TapOn);
    EXPECT_EQ(actions[0].target, "StartButton");
    EXPECT_THROW(InputScript::Parse("1 tap-on\n"), InputScriptError);
    EXPECT_THROW(InputScript::Parse("1 tap-on A B\n"), InputScriptError);
}

struct TapOnTest : UiFixture {
    int clicks = 0;
    ui::Button* MakeButton(const char* name, Vec2 pos) {
        auto* b = ui::UIFactory::CreateButton(name, root(), pos, {300, 150}, "x");
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
};

// A scripted "tap-on NAME" presses the widget where it is drawn at the moment it is due, through the pointer.
TEST_F(TapOnTest, TapsTheActiveWidgetOfThatName) {
    ScriptedInput::widgetLocator = &ui::WidgetLocator::ScreenCentre;
    auto* hidden = MakeButton("Go", {-300, 500});
    hidden->gameObject().SetActive(false);
    MakeButton("Go", {250, -400});
    // This button has both listeners, so a tap landing on it would add 101 and stand out from the
    // expected single click.
    MakeButton("Other", {0, 0})->onClick.AddListener([this] { clicks += 100; });
    input.Play(InputScript::Parse("0 tap-on Go\n0.5 tap-on Missing\n"));
    Step(30);
    EXPECT_EQ(clicks, 1);
    auto at = ui::WidgetLocator::ScreenCentre("Go");
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 540 + 250, 0.5f);
    EXPECT_NEAR(at->y, 960 - 400, 0.5f);
    EXPECT_FALSE(ui::WidgetLocator::ScreenCentre("Missing").has_value());
}

TEST_F(TapOnTest, WithoutALocatorNothingIsTapped) {
    // Nothing here sets widgetLocator, so the result depends on the hook being empty when the test
    // starts.
    MakeButton("Go", {0, 0});
    input.Play(InputScript::Parse("0 tap-on Go\n"));
    Step(5);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
