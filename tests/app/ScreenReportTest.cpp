/*
 * Checks the end-screen fields of the run report while a real main scene is running: which screen
 * is up, what bonus it paid and whether it was a first one.
 */
#include "app/Report.h"
#include "engine/core/Json.h"
#include "hud/EndScreenRewards.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

class ScreenReport : public MainSceneFixture {
protected:
    engine::Json Report() {
        app::RunRecorder recorder;
        return engine::Json::parse(app::RunReport(1, recorder));
    }
};

TEST_F(ScreenReport, NamesTheEndScreenUpAndWhatItPaid) {
    StartAtOnce();
    engine::Json r = Report();
    EXPECT_TRUE(r["screen"].is_null());
    EXPECT_TRUE(r["bonus"].is_null());
    EXPECT_EQ(r["firstBonus"], false);

    // Automatic scoring is stopped so the points stay at 123 through the frames below; stage clear
    // then reports a bonus of 12.
    gm->AutoIncrementScore(false);
    gm->SetPoints(123);
    hud->SetStageClearScreen(true);
    Frames(60);
    r = Report();
    EXPECT_EQ(r["screen"], "StageClear");
    EXPECT_EQ(r["bonus"], 12);
    hud->SetStageClearScreen(false);

    // At the last station the same HUD call reports GameClear instead.
    MyGame::GameManager::currentStageNumber = StageInfoManager::getLastStationNum();
    hud->SetStageClearScreen(true);
    EXPECT_EQ(Report()["screen"], "GameClear");
    hud->SetStageClearScreen(false);

    hud->SetGameOverScreen(true);
    Frames(4 * 30);
    r = Report();
    EXPECT_EQ(r["screen"], "GameOver");
    EXPECT_EQ(r["bonus"], 6);
    EXPECT_EQ(r["firstBonus"], true);
}

}  // namespace
}  // namespace sdtest
