#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "cameras/RunnerView.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "route/StageManager.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

const char* GroundName(StageType t) {
    switch (t) {
        case StageType::MegaCity: return "GroundMegaCity";
        case StageType::City: return "GroundCity";
        case StageType::Town: return "GroundTown";
        case StageType::Field: return "GroundField";
        case StageType::Mountain: return "GroundMountain";
        case StageType::SeaSide: return "GroundSeaSide";
        case StageType::Tunnel: return "GroundTunnel";
        case StageType::River: return "GroundRiver";
        default: return "";
    }
}

// The run's own scene, the world scrolling past at speed, with the camera and the grounds held where the
// case puts them: gates and tunnel mouths switch nothing, and every panel wears the case's ground.
class RunnerViewTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MyGame::GameManager::killMode = MyGame::KillMode::none;
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        StartAtOnce();
        for (auto& panel : StageManager::Instance()->generatedStageList)
            for (const char* path : {"GateCollider", "GroundTunnel/TunnelTrigger"})
                if (engine::Transform* t = panel->transform().Find(path)) t->gameObject().SetActive(false);
    }
    void TearDown() override {
        engine::Screen::Reset();
        MainSceneFixture::TearDown();
    }

    void Dress(StageType type) {
        for (auto& panel : StageManager::Instance()->generatedStageList)
            for (const char* name : StageManager::kGroundNames)
                if (engine::Transform* g = panel->transform().Find(name))
                    g->gameObject().SetActive(std::string_view(name) == GroundName(type));
    }
    // Frames with the case's dressing, measuring each; the worst of them.
    MyGame::RunnerViewFigures Watch(StageType type, int frames) {
        MyGame::RunnerViewFigures worst{1, 0};
        for (int i = 0; i < frames; ++i) {
            Dress(type);
            Frames(1);
            const auto f = view.Measure(*engine::Camera::main(), Runner()->gameObject());
            worst.onScreen = std::min(worst.onScreen, f.onScreen);
            worst.occluded = std::max(worst.occluded, f.occluded);
        }
        return worst;
    }

    MyGame::RunnerView view;
};

// Every camera the route map uses (the tunnel's for tunnel stretches) over every ground it is used on, on
// every screen shape the game draws (wider windows get bars and a 9:16 frame): the train is whole on
// screen and never more than half hidden in any lane, on the ground or in a jump.
TEST_F(RunnerViewTest, EveryRouteCameraShowsTheTrainInEveryLaneAndJump) {
    std::set<std::pair<CamPos, StageType>> uses;
    for (const StageMap& e : StageInfoManager::Instance().stageMapList)
        if (e.type != StageType::None) uses.insert({e.type == StageType::Tunnel ? CamPos::Tunnel : e.campos, e.type});
    ASSERT_GT(uses.size(), 4u);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        engine::Screen::SetResolution(w, h);
        for (auto [pos, type] : uses) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << CamPosName(pos) << " " << GroundName(type));
            CameraChanger::Instance()->CameraChange(pos);
            auto* brain = engine::Camera::main()->gameObject().GetComponent<engine::CameraBrain>();
            for (int i = 0; i < 90 && (i < 2 || brain->IsBlending()); ++i) Watch(type, 1);
            LaneRunner* runner = Runner();
            ASSERT_NE(runner, nullptr);
            for (int lane : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "lane " << lane);
                MyGame::RunnerViewFigures still{1, 0};
                auto worse = [&](MyGame::RunnerViewFigures f) {
                    still.onScreen = std::min(still.onScreen, f.onScreen);
                    still.occluded = std::max(still.occluded, f.occluded);
                };
                // The slide there counts too: the camera trails the lane change.
                while (runner->_currentLane != lane) {
                    if (runner->_currentLane > lane) runner->LeftStart();
                    else runner->RightStart();
                    worse(Watch(type, 8));
                }
                worse(Watch(type, 4));
                runner->UpStart();
                const auto jump = Watch(type, 40);
                EXPECT_GE(std::min(still.onScreen, jump.onScreen), 0.999f);
                EXPECT_LE(std::max(still.occluded, jump.occluded), 0.5f);
            }
        }
    }
}

}  // namespace
}  // namespace sdtest
