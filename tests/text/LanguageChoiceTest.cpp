/*
 * Runs pairs of player's choice and system language through SettingsManager::Initialize and checks
 * the language reported and the text fetched. An explicit choice decides both, while
 * Choice::System passes the system's language on. The rows share one test without a reset between
 * them, so each Initialize must also replace what the row before left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/AccessSettings.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace {

using MyGame::AccessSettings;
using Choice = AccessSettings::LanguageChoice;
using engine::SystemLanguage;

struct LanguageChoice : ::testing::Test {
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
    }
    void TearDown() override {
        engine::Preferences::Close();
        // The rows overwrite the static systemLanguage, so it is reset for later tests in the same
        // process.
        engine::Application::Reset();
    }
};

// The choice wins over the system; every call works from the system's own language, so calling again after
// a change (or twice) gives the same answer as a fresh start.
TEST_F(LanguageChoice, TheChoiceDecidesWhatTheTextsAreIn) {
    const struct Case {
        Choice choice;
        SystemLanguage system;
        SystemLanguage shown;
        const char* fog;
    } cases[] = {
        {Choice::System, SystemLanguage::Japanese, SystemLanguage::Japanese, "濃霧注意報！"},
        {Choice::System, SystemLanguage::Korean, SystemLanguage::Korean, "Heavy Fog!"},
        {Choice::English, SystemLanguage::Japanese, SystemLanguage::English, "Heavy Fog!"},
        {Choice::Japanese, SystemLanguage::English, SystemLanguage::Japanese, "濃霧注意報！"},
        {Choice::Japanese, SystemLanguage::Chinese, SystemLanguage::Japanese, "濃霧注意報！"},
    };
    for (const Case& c : cases) {
        // Packs both enum values into one number for the failure message: choice 2 with system 1
        // would read 201.
        SCOPED_TRACE(static_cast<int>(c.choice) * 100 + static_cast<int>(c.system));
        engine::Application::systemLanguage = c.system;
        AccessSettings::SetLanguage(c.choice);
        for (int call = 0; call < 2; ++call) {
            MyGame::SettingsManager::Initialize();
            // The language stays Korean in the Korean row although its text is English; the
            // fallback concerns the texts alone.
            EXPECT_EQ(MyGame::SettingsManager::systemLanguage, c.shown);
            EXPECT_EQ(MyGame::SettingsManager::DisplayLanguage(), c.shown);
            EXPECT_EQ(TextManager::Get(TextManager::KEY::FOG), c.fog);
            EXPECT_EQ(engine::Application::systemLanguage, c.system) << "the system's own language is kept";
        }
    }
}

}  // namespace
