#include <gtest/gtest.h>

#include "app/Report.h"
#include "engine/core/Core.h"
#include "engine/core/Json.h"
#include "engine/core/ProcessState.h"

namespace {

struct ReportTest : ::testing::Test {
    void SetUp() override { engine::ProcessState::ResetAll(); }
    engine::Engine eng;
};

// Whatever a scene is called, the report stays JSON.
TEST_F(ReportTest, SceneNameIsEscaped) {
    const std::string name = "Odd \"scene\" \\ name\n";
    engine::Engine::RegisterScene(name, [] {});
    eng.LoadSceneNow(name);
    auto report = engine::Json::parse(app::RunReport(7), nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["scene"], name);
    EXPECT_EQ(report["frames"], 7);
}

}  // namespace
