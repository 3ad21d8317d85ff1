// The main scene through the GL renderer: its shared scenery goes out as instanced draws, and the count
// taken without a backend (headless runs, benchmarks) agrees with what the renderer drew.
#include "WindowFixture.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Render.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace {

class MainSceneWindow : public desktoptest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        engine::Preferences::Close();
        engine::Debug::enabled = false;
        MyGame::GameManager::ResetState();
        MyGame::SettingsManager::Initialize();
        StageInfoManager::Instance().Initialize();
        eng_ = std::make_unique<engine::Engine>();
        scenes::RegisterAll();
        eng_->LoadSceneNow("MainScene");
        Trevik::Kelvor::LevelManager::Instance()->StartCountdown = 0;
    }
    void TearDown() override {
        eng_.reset();
        engine::Debug::enabled = true;
        WindowTest::TearDown();
    }
    std::unique_ptr<engine::Engine> eng_;
};

TEST_F(MainSceneWindow, SceneryIsDrawnInstancedAndTheCountAgrees) {
    platform().Run(*eng_, 10);
    ASSERT_EQ(Trevik::Kelvor::GameManager::Instance()->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    const engine::RenderStats& drawn = platform().lastFrame().scene;
    EXPECT_GE(drawn.instancedDraws, 1);
    EXPECT_LT(drawn.drawCalls, 100);

    // Nothing moved since the frame was drawn, so the count sees the same world.
    const engine::RenderStats counted = engine::RenderWorld::Get().CountFrame();
    EXPECT_EQ(counted.drawCalls, drawn.drawCalls);
    EXPECT_EQ(counted.shadowDrawCalls, drawn.shadowDrawCalls);
    EXPECT_EQ(counted.instancedDraws, drawn.instancedDraws);
    EXPECT_EQ(counted.instances, drawn.instances);
    EXPECT_EQ(counted.triangles, drawn.triangles);
    EXPECT_EQ(counted.materialChanges, drawn.materialChanges);
}

}  // namespace
