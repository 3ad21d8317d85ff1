/*
 * Checks the JSON text that app::RunReport builds from a frame count, a RunRecorder and
 * process-wide state such as the loaded scene, the HazardCheck counters and the settings. Each
 * test begins with a full state reset, puts known values in place, then parses the report and
 * compares its fields. The recorder is an object of the test's own, while the rest is shared by
 * the whole process, which is why the reset matters.
 */
#include <gtest/gtest.h>

#include "app/Report.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/core/ProcessState.h"
#include "runstate/GameEvent.h"
#include "player/HazardCheck.h"
#include "engine/audio/Resources.h"
#include "scenes/Scenes.h"
#include "state/AccessSettings.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace {

using Trevik::Kelvor::GameEvent;

struct ReportTest : ::testing::Test {
    // The engine member is built with the fixture, so it already exists when this reset runs.
    void SetUp() override { engine::ProcessState::ResetAll(); }
    engine::Engine eng;
};

// Whatever a scene is called, the report stays JSON.
TEST_F(ReportTest, SceneNameIsEscaped) {
    // Quotes, a backslash and a newline each break a JSON string unless they are escaped.
    const std::string name = "Odd \"scene\" \\ name\n";
    engine::Engine::RegisterScene(name, [] {});
    eng.LoadSceneNow(name);
    app::RunRecorder recorder;
    // With exceptions turned off, a malformed report parses to a discarded value, so the assertion
    // below reports it.
    auto report = engine::Json::parse(app::RunReport(7, recorder), nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["scene"], name);
    EXPECT_EQ(report["frames"], 7);
    EXPECT_TRUE(report["height"].is_null());  // no runner
}

TEST_F(ReportTest, JumpsOfTheCurrentRunAreCounted) {
    app::RunRecorder recorder;
    for (const char* name : {"Jump", "GameStart", "Jump", "LifeLost"}) GameEvent::Trigger(name);
    // The jump before GameStart counts as well as the one after it, and LifeLost does not clear
    // the total.
    EXPECT_EQ(recorder.jumps(), 2);
    GameEvent::Trigger("PlayableCharactersInstantiated");  // a new run, after a retry
    GameEvent::Trigger("Jump");
    EXPECT_EQ(recorder.jumps(), 1);
}

// What a long run is judged by from outside, under names of their own.
TEST_F(ReportTest, HazardChecksAreReportedByName) {
    using Trevik::Kelvor::HazardCheck;
    HazardCheck::hiddenHits = 1;
    HazardCheck::incompleteHandOuts = 2;
    // This counter appears in the report as rowsAcrossLanes, not under its field name.
    HazardCheck::closedRows = 3;
    HazardCheck::wallsMet = 4;
    app::RunRecorder recorder;
    const auto report = engine::Json::parse(app::RunReport(1, recorder));
    EXPECT_EQ(report["hazardCheck"],
              engine::Json({{"hiddenHits", 1}, {"incompleteHandOuts", 2}, {"rowsAcrossLanes", 3}, {"wallsMet", 4}}));
    engine::ProcessState::ResetAll();
    // The same recorder now yields 0, so the figures come from the static counters at the time of
    // the call.
    EXPECT_EQ(engine::Json::parse(app::RunReport(1, recorder))["hazardCheck"]["hiddenHits"], 0);
}

// The comfort figures, in an object of their own: as built, and with every setting on.
TEST_F(ReportTest, ComfortFiguresFollowTheSettings) {
    struct Case {
        bool on;
        double shake, flash, blinkHz, textScale;
        const char* palette;
    };
    for (const Case& c : {Case{false, 0.25, 1, 6.25, 1, "standard"}, Case{true, 0, 0, 2, 1.25, "colorSafe"}}) {
        SCOPED_TRACE(c.on ? "all on" : "default");
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
        // One flag drives all three switches, set before the managers initialize and the scene
        // loads.
        MyGame::AccessSettings::SetReduceMotion(c.on);
        MyGame::AccessSettings::SetHighContrast(c.on);
        MyGame::AccessSettings::SetColorSafe(c.on);
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        scenes::RegisterAll();
        eng.LoadSceneNow("MainScene");
        eng.Run(2);
        app::RunRecorder recorder;
        auto report = engine::Json::parse(app::RunReport(2, recorder), nullptr, false);
        ASSERT_FALSE(report.is_discarded());
        const auto& comfort = report["comfort"];
        EXPECT_EQ(comfort["reduceMotion"], c.on);
        EXPECT_NEAR(comfort["shakeAmplitude"].get<double>(), c.shake, 1e-6);
        EXPECT_NEAR(comfort["flashAlpha"].get<double>(), c.flash, 1e-6);
        EXPECT_NEAR(comfort["blinkHz"].get<double>(), c.blinkHz, 1e-6);
        EXPECT_EQ(comfort["highContrast"], c.on);
        EXPECT_NEAR(comfort["hudTextScale"].get<double>(), c.textScale, 1e-6);
        EXPECT_GT(comfort["hudTexts"].get<int>(), 20);
        EXPECT_EQ(comfort["palette"], c.palette);
        EXPECT_GT(comfort["paletteParts"].get<int>(), 0);
        // With the setting on, every palette part has to be a safe one; with it off, none may be.
        EXPECT_EQ(comfort["safeParts"], c.on ? comfort["paletteParts"].get<int>() : 0);
        EXPECT_EQ(comfort["hazardCues"].get<int>() > 0, c.on);
    }
}

}  // namespace
