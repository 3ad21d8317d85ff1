#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "reserve/TitleController.h"

namespace {

TEST(TitleControllerTest, ShowsTheBestDistanceAndStartsARun) {
    engine::ProcessState::ResetAll();
    engine::Preferences::Close();
    engine::Engine eng;
    bool loaded = false;
    engine::Engine::RegisterScene("MainScene", [&] { loaded = true; });
    engine::ui::Text* text = nullptr;
    TitleController* title = nullptr;
    {
        engine::BuildScope build;
        text = engine::GameObject::Create("HighScoreText")->AddComponent<engine::ui::Text>();
        title = engine::GameObject::Create("TitleController")->AddComponent<TitleController>();
        title->highScoreText = text;
    }
    eng.Step(1.0 / 30);
    EXPECT_EQ(text->text, "High Score : 0m");
    // The run's scene is "MainScene": a start button that asked for a scene that does not exist did nothing.
    title->OnStartButtonClicked();
    eng.Step(1.0 / 30);
    EXPECT_TRUE(loaded);
}

}  // namespace
