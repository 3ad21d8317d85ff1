/*
 * Checks what passing a stage gate does in the line scene, and what the same kinds of trigger do
 * in the title scene. The gate tests start the run, set the static stage counters and the start
 * flag where they need to, pass a gate for one map index, then read back the status, camera and
 * fog. The pattern switch is called directly with map entries. The title scene tests build a small
 * scene of their own and move a tagged runner into its triggers.
 */
#include <set>

#include "LineSceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/camera/VirtualCamera.h"
#include "route/TunnelController.h"

namespace sdtest {
namespace {

using Trevik::Kelvor::GameStatus;

using StageGateTest = LineSceneTest;

// The start flag makes the first gate special: that pass updates the map index and the camera but
// only spends the flag, so the stage stays at 1. The second pass uses the same index with the flag
// down, and the station 2 gate now takes the stage from 1 to 2 and reaches the goal.
TEST_F(StageGateTest, TheFirstGateNeverClearsAStageALaterOneOfAnotherStationDoes) {
    StartAtOnce();
    const int shinagawa = StageInfoManager::getStationMapList(2);
    ASSERT_TRUE(lm->isStartStage);
    PassGate(shinagawa);
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 1);
    EXPECT_EQ(gm->currentMapIndex, shinagawa);
    EXPECT_EQ(Camera(), CamPos::L);  // the panel's camera, not the top view any more
    EXPECT_FALSE(lm->isStartStage);
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    PassGate(shinagawa);
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 2);
    EXPECT_EQ(gm->Status, GameStatus::GoalReached);
}

// Best stage stored before the gate, and the one expected after it. Clearing stage 3 leads to 4,
// so a record of 3 rises to 4 while a record of 9 stays.
struct ClearCase {
    int high;
    int expectedHigh;
};

TEST_F(StageGateTest, PassingTheNextStationClearsTheStageSavesAndRewards) {
    for (ClearCase c : {ClearCase{3, 4}, ClearCase{9, 9}}) {
        SCOPED_TRACE(c.high);
        // Rebuilds the fixture so that the second case does not start with the goal already
        // reached. The framework runs SetUp before the body and TearDown after it, so this order
        // keeps the calls paired.
        TearDown();
        SetUp();
        StartAtOnce();
        MyGame::GameManager::currentStageNumber = 3;
        MyGame::GameManager::highStageNumber = c.high;
        // With the flag still up, the Odawara gate would count as the first of the run and clear
        // nothing.
        lm->isStartStage = false;
        auto* log = engine::AudioSystem::Get().log();
        // Taken just before the gate, so sounds already in the log do not affect the check.
        const size_t rewards = log->Count({engine::AudioEvent::Play, "SE/rewarded"});
        const int odawara = StageInfoManager::getStationMapList(4);
        PassGate(odawara);
        EXPECT_EQ(MyGame::GameManager::currentStageNumber, 4);
        EXPECT_EQ(MyGame::GameManager::highStageNumber, c.expectedHigh);
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("CURRENT_STAGE_NUM"), 4);
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_STAGE_NUM"), c.expectedHigh);
        EXPECT_EQ(log->Count({engine::AudioEvent::Play, "SE/rewarded"}), rewards + 1);
        EXPECT_EQ(gm->Status, GameStatus::GoalReached);
        EXPECT_EQ(Camera(), CamPos::Around);
        EXPECT_EQ(gm->currentMapIndex, odawara);
    }
}

TEST_F(StageGateTest, GatesOfTheStageBeingPlayedApplyTheFogAndTheCamera) {
    StartAtOnce();
    MyGame::GameManager::currentStageNumber = 14;
    lm->isStartStage = false;
    PassGate(Entry(14, 7));
    EXPECT_TRUE(lm->isFogOn);
    EXPECT_EQ(Camera(), CamPos::R);
    const int tunnel = Entry(14, 38);
    ASSERT_EQ(Map(tunnel).type, StageType::Tunnel);
    // The entry's own camera must differ, so that the Tunnel camera seen after the gate can only
    // come from the entry's type.
    ASSERT_NE(Map(tunnel).campos, CamPos::Tunnel);
    PassGate(tunnel);
    EXPECT_FALSE(lm->isFogOn);
    EXPECT_EQ(Camera(), CamPos::Tunnel);
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 14);
}

struct SwitchCase {
    int station;
    int panel;
    const char* setting;
    float gapMin, gapMax;
    std::set<std::string> mustBeOn;
    std::set<std::string> mustBeOff;
};

TEST_F(StageGateTest, ThePatternSwitchPicksTheSettingByStationSceneryAndProgress) {
    // Some rows sit on either side of a limit. Station 1 has 20 panels, so panel 7 is at 35
    // percent and panel 8 at 40, where Pattern_N700A is on. Station 16 has 80, so panel 56 is at
    // 70 percent and still Mix, while 57 is at 71 and Rush. Mountain rows differ by station:
    // rolling rocks at 14 and 15, none at 4 and 5.
    const SwitchCase cases[] = {
        {1, 1, "Begin", 31, 35, {"Pattern_coin1", "MPattern_kurumadome_m3"}, {"Pattern_N700A"}},
        {1, 7, "Begin", 31, 35, {}, {"Pattern_N700A"}},
        {1, 8, "Begin", 31, 35, {"Pattern_N700A"}, {}},
        {16, 56, "Mix", 28, 32, {"Pattern_crene_crazy"}, {}},
        {16, 57, "Rush", 28, 32, {"Pattern_N700A_Rush"}, {}},
        {4, 25, "Mountain", 28, 32, {"Pattern_treeSugi"}, {"Pattern_RollingRock"}},
        {5, 3, "Mountain", 28, 32, {}, {"Pattern_RollingRock"}},
        {14, 13, "Mountain", 28, 32, {"Pattern_RollingRock"}, {}},
        {15, 31, "Mountain", 28, 32, {"Pattern_RollingRock"}, {}},
        {14, 38, "Tunnel", 37, 41, {"Pattern_N700A", "Pattern_RollingRock", "Pattern_trap", "Pattern_tree3"}, {}},
        {5, 5, "Tunnel", 37, 41, {"Pattern_tree3"}, {"Pattern_N700A", "Pattern_RollingRock", "Pattern_trap"}},
        {12, 56, "CoinBox", 28, 32, {"MPattern_coin_box"}, {}},
        {13, 1, "CoinBox", 28, 32, {"MPattern_kurumadome"}, {}},
        {13, 6, "City", 28, 32, {}, {}},
        {17, 2, "Mix", 28, 32, {}, {}},
        {3, 30, "Field", 28, 32, {"Pattern_kamotsu"}, {"Pattern_crene_crazy"}},
    };
    // The rows share one pool with no reset between them, so each call has to replace the setting,
    // gaps and enabled flags that the previous row left.
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.station) + "/" + std::to_string(c.panel));
        patternSwitch->ChangeSpikeSpawner(Map(Entry(c.station, c.panel)));
        EXPECT_EQ(pool->activeSetting, c.setting);
        for (const StagePoolEntry* e : pool->Pool) EXPECT_EQ(e->SettingName, c.setting);
        EXPECT_FLOAT_EQ(spawner->MinimumGap.x, c.gapMin);
        EXPECT_FLOAT_EQ(spawner->MaximumGap.x, c.gapMax);
        for (const StagePoolEntry* e : pool->Pool) {
            if (c.mustBeOn.count(e->ObjectName)) {
                EXPECT_TRUE(e->Enabled) << e->ObjectName;
            }
            if (c.mustBeOff.count(e->ObjectName)) {
                EXPECT_FALSE(e->Enabled) << e->ObjectName;
            }
        }
    }
    // Progress is the panel's share of its station in whole percent: 56 of 80 is 70, 57 of 80 is
    // 71.25 and gives 71.
    EXPECT_EQ(SpikeSpawnersManager::ProgressOf(Map(Entry(16, 56))), 70);
    EXPECT_EQ(SpikeSpawnersManager::ProgressOf(Map(Entry(16, 57))), 71);
    EXPECT_EQ(SpikeSpawnersManager::ProgressOf(Map(Entry(1, 1))), 5);
}

// ---- the title scene ----

class TitleSceneGateTest : public LineSceneTest {
protected:
    // The scene factory in SetUp fills both pointers through its captured this, so they are usable
    // only once the scene has been loaded.
    engine::GameObject* runner = nullptr;
    StagePooler* titlePool = nullptr;

    void SetUp() override {
        LineSceneTest::SetUp();
        engine::Engine::RegisterScene("TitleScene", [this] {
            engine::GameObject::Create("GameManager")->AddComponent<Trevik::Kelvor::GameManager>();
            auto* changer = engine::GameObject::Create("CameraChanger")->AddComponent<CameraChanger>();
            auto cam = [](const char* name) {
                return engine::GameObject::Create(name)->AddComponent<engine::VirtualCamera>();
            };
            changer->_cameraL = cam("L");
            changer->_cameraR = cam("R");
            changer->_cameraCenter = cam("Center");
            changer->_cameraTop = cam("Top");
            changer->_cameraAround = cam("Around");
            changer->_cameraTunnel = cam("Tunnel");
            runner = engine::GameObject::Create("Runner");
            runner->tag = "Player";
            runner->AddComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1});
            // Well clear of the triggers at 0 and 50, so nothing is entered before a test moves
            // the runner.
            runner->transform().localPosition = {-50, 0, 0};
            engine::GameObject* g = engine::GameObject::Create("GateCollider");
            g->tag = "StageGate";
            g->AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2})->isTrigger = true;
            g->AddComponent<StageGate>()->mapIndex = 20;
            engine::GameObject* t = engine::GameObject::Create("TunnelTrigger");
            t->transform().localPosition = {50, 0, 0};
            t->AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2})->isTrigger = true;
            t->AddComponent<TunnelController>();
            engine::GameObject* spawnerObject = engine::GameObject::Create("Spawner");
            titlePool = spawnerObject->AddComponent<StagePooler>();
            engine::GameObject* s = engine::GameObject::Create("PatternSwitch");
            s->AddComponent<engine::BoxCollider>(engine::Vec3{4, 4, 4})->isTrigger = true;
            s->AddComponent<SpikeSpawnersManager>()->spawner = spawnerObject;
        });
        eng.LoadSceneNow("TitleScene");
        Frames(1);
    }
};

TEST_F(TitleSceneGateTest, GatesAndTheSwitchIgnoreEverythingInTheTitleScene) {
    auto* state = Trevik::Kelvor::GameManager::Instance();
    state->currentMapIndex = 0;
    runner->transform().localPosition = {0, 0, 0};  // into the gate, which sits in the switch
    Frames(2);
    EXPECT_EQ(state->currentMapIndex, 0);
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 1);
    EXPECT_EQ(titlePool->activeSetting, "");
}

// Entering and leaving are treated differently here. Top is set first because it is neither the
// tunnel's camera nor the R of map index 0, so an ignored entry leaves Top in place and a handled
// exit shows as R.
TEST_F(TitleSceneGateTest, LeavingATunnelInTheTitleSceneStillHandsTheCameraBack) {
    Trevik::Kelvor::GameManager::Instance()->currentMapIndex = 0;  // Tokyo: camera R
    auto* cams = CameraChanger::Instance();
    cams->CameraChange(CamPos::Top);
    runner->transform().localPosition = {50, 0, 0};
    Frames(2);
    EXPECT_EQ(cams->livePosition(), CamPos::Top);  // entering is ignored here
    runner->transform().localPosition = {-50, 0, 0};
    Frames(2);
    EXPECT_EQ(cams->livePosition(), CamPos::R);
}

}  // namespace
}  // namespace sdtest
