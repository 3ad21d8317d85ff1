/*
 * Checks that a tap-on line of an input script gives a time and one widget name, and that a
 * missing or extra name throws.
 */
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace {

TEST(TapOnScript, NamesAWidgetAndNothingElse) {
    auto actions = engine::InputScript::Parse("1.5 tap-on AdBtn\n");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, engine::InputScriptAction::Kind::TapOn);
    EXPECT_EQ(actions[0].target, "AdBtn");
    EXPECT_DOUBLE_EQ(actions[0].time, 1.5);
    for (const char* bad : {"0 tap-on", "0 tap-on A B"}) EXPECT_THROW(engine::InputScript::Parse(bad), engine::InputScriptError) << bad;
}

}  // namespace
