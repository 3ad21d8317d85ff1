/*
 * Checks that TextLocalizer and ImageLocalizer obey the player's language choice when it differs
 * from the system's, and follow the system under Choice::System. Each row sets both languages,
 * builds a label and a logo with Japanese content, runs one engine step and reads the results.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reserve/ImageLocalizer.h"
#include "state/AccessSettings.h"
#include "widgets/TextLocalizer.h"

namespace {

using namespace engine;
using MyGame::AccessSettings;
using Choice = AccessSettings::LanguageChoice;

struct LanguageChoiceLocalizers : ::testing::Test {
    // As a member it is constructed before SetUp and destroyed after TearDown, so both run while
    // the engine exists.
    Engine eng;
    void SetUp() override {
        ProcessState::ResetAll();
        Preferences::Close();
    }
    void TearDown() override {
        Preferences::Close();
        Application::Reset();
    }
};

// The localizers show what the player chose, not what the system is set to.
TEST_F(LanguageChoiceLocalizers, FollowTheChoiceOverTheSystem) {
    const struct Case {
        Choice choice;
        SystemLanguage system;
        const char* text;
        const char* picture;
    } cases[] = {
        {Choice::English, SystemLanguage::Japanese, "Heavy Fog!", "GUI/TitleLogo_en"},
        {Choice::Japanese, SystemLanguage::English, "濃霧注意報！", "GUI/TitleLogo"},
        {Choice::System, SystemLanguage::English, "Heavy Fog!", "GUI/TitleLogo_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        Application::systemLanguage = c.system;
        // The row does not call SettingsManager::Initialize itself, so the choice has to reach the
        // localizers through SetLanguage.
        AccessSettings::SetLanguage(c.choice);
        ui::Text* text = nullptr;
        ui::Image* image = nullptr;
        {
            // The inner block closes this scope before the step below, with the authored content
            // and its English counterpart already set.
            BuildScope build;
            auto* g = GameObject::Create("Label");
            text = g->AddComponent<ui::Text>();
            text->text = "濃霧注意報！";
            g->AddComponent<TextLocalizer>()->englishText = "Heavy Fog!";
            auto* logo = GameObject::Create("Logo");
            image = logo->AddComponent<ui::Image>();
            image->sprite = ui::Sprite("GUI/TitleLogo");
            logo->AddComponent<ImageLocalizer>()->englishImage = ui::Sprite("GUI/TitleLogo_en");
        }
        eng.Step(1.0 / 30);
        EXPECT_EQ(text->text, c.text);
        // In the Japanese row the authored path must survive; in the English ones the "_en" path
        // replaces it.
        EXPECT_EQ(image->sprite.path, c.picture);
        // Every row builds its own pair, so the old one is removed before the next language is
        // tried.
        GameObject::DestroyImmediate(&text->gameObject());
        GameObject::DestroyImmediate(&image->gameObject());
    }
}

}  // namespace
