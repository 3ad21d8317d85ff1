/*
 * Loads a scene, lets AddCarouselFigures add to an empty JSON object and checks the keys it wrote.
 * The chosen character comes from the stored preferences, so these are set before the scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include "app/CarouselReport.h"
#include "characters/CharacterScroller.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "scenes/Scenes.h"
#include "state/MyCrptPlayerPrefs.h"
#include "text/TextManager.h"

namespace {

struct CarouselReportTest : ::testing::Test {
    engine::Engine eng;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        TextManager::Init(TextManager::LANGUAGE::ENGLISH);
        scenes::RegisterAll();
    }
    // The flag is process-wide, so it is switched back on for the tests that follow.
    void TearDown() override { engine::Debug::enabled = true; }
};

TEST_F(CarouselReportTest, NamesTheChosenAndTheCentredCharacter) {
    MyCrptPlayerPrefs::SetString("CURRENT_CHARACTER", "Kodama");
    // The stored number is the level. Nothing here unlocks the character, so a chosen one can
    // still report as locked.
    MyCrptPlayerPrefs::SetInt("KODAMA_HP", 3);
    ASSERT_TRUE(eng.LoadSceneNow("CarouselTest"));
    eng.Run(1);
    engine::Json r = engine::Json::object();
    app::AddCarouselFigures(r);
    EXPECT_EQ(r["character"], "Kodama");
    EXPECT_EQ(r["carousel"]["centred"], "KODAMA");
    EXPECT_EQ(r["carousel"]["unlocked"], false);
    EXPECT_EQ(r["carousel"]["level"], 3);
}

TEST_F(CarouselReportTest, NothingDuringARun) {
    // An empty scene has no carousel, and then neither key is written.
    engine::Engine::RegisterScene("Elsewhere", [] {});
    ASSERT_TRUE(eng.LoadSceneNow("Elsewhere"));
    engine::Json r = engine::Json::object();
    app::AddCarouselFigures(r);
    EXPECT_FALSE(r.contains("character"));
    EXPECT_FALSE(r.contains("carousel"));
}

}  // namespace
