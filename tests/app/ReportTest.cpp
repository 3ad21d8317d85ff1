#include <gtest/gtest.h>

#include "app/Report.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/core/ProcessState.h"
#include "run/GameEvent.h"

namespace {

using Trevik::Kelvor::GameEvent;

struct ReportTest : ::testing::Test {
    void SetUp() override { engine::ProcessState::ResetAll(); }
    engine::Engine eng;
};

// Whatever a scene is called, the report stays JSON.
TEST_F(ReportTest, SceneNameIsEscaped) {
    const std::string name = "Odd \"scene\" \\ name\n";
    engine::Engine::RegisterScene(name, [] {});
    eng.LoadSceneNow(name);
    app::RunRecorder recorder;
    auto report = engine::Json::parse(app::RunReport(7, recorder), nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["scene"], name);
    EXPECT_EQ(report["frames"], 7);
    EXPECT_TRUE(report["height"].is_null());  // no runner
}

TEST_F(ReportTest, JumpsOfTheCurrentRunAreCounted) {
    app::RunRecorder recorder;
    for (const char* name : {"Jump", "GameStart", "Jump", "LifeLost"}) GameEvent::Trigger(name);
    EXPECT_EQ(recorder.jumps(), 2);
    GameEvent::Trigger("PlayableCharactersInstantiated");  // a new run, after a retry
    GameEvent::Trigger("Jump");
    EXPECT_EQ(recorder.jumps(), 1);
}

}  // namespace
