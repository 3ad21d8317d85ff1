#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/ScriptedInput.h"
#include "reserve/SplashScreen.h"
#include "reserve/StartScreen.h"

namespace {

using namespace Trevik::Kelvor;

TEST(SceneFlow, SplashLoadsTheFirstLevelAfterItsDelayAndStartScreenOnMainAction) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    int loaded = 0;
    engine::Engine::RegisterScene("FlowTarget", [&loaded] { ++loaded; });
    engine::GameObject::Create("Splash")->AddComponent<SplashScreen>()->FirstLevel = "FlowTarget";
    // 89 frames are 2.97 s, just short of 3 s; three more make 3.07 s and cross it.
    eng.Run(2 * 30 + 29);
    EXPECT_EQ(loaded, 0);
    eng.Run(3);
    EXPECT_EQ(loaded, 1);

    auto* staying = engine::GameObject::Create("Splash")->AddComponent<SplashScreen>();
    // With this value the splash stays: the 120 frames below are 4 s and load nothing.
    staying->AutoSkipDelay = 1;
    staying->FirstLevel = "FlowTarget";
    eng.Run(120);
    EXPECT_EQ(loaded, 1);

    engine::GameObject::Create("Start")->AddComponent<StartScreen>()->NextLevelName = "FlowTarget";
    engine::ScriptedInput::Get().ButtonPress(engine::ScriptedInput::Get().frame(), "MainAction");
    eng.Run(2);
    EXPECT_EQ(loaded, 2);
}

}  // namespace
