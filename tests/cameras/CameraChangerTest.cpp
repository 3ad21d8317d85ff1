/*
 * Checks that a CameraChanger raises at most one virtual camera by priority, picks it from the
 * panel the run is on, and gives way to a newer changer. The fixture needs no scene: it fills the
 * six camera slots by hand and keeps the same cameras in a list, so a test reads all priorities at
 * once. The stage map is initialised first, because the panel test searches it for its indices.
 * The field of view test stands alone, without an engine.
 */
#include <gtest/gtest.h>

#include "cameras/CameraChanger.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "state/GameManager.h"

namespace {

struct CameraChangerTest : ::testing::Test {
    engine::Engine eng;
    CameraChanger* changer = nullptr;
    std::vector<engine::VirtualCamera*> cams;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Debug::enabled = false;
        StageInfoManager::Instance().Initialize();
        changer = engine::GameObject::Create("CameraChanger")->AddComponent<CameraChanger>();
        // The order fixes the indices in cams and Priorities: 0 is L, 1 R, 2 Center, 3 Top, 4
        // Around, 5 Tunnel.
        for (auto* slot : {&changer->_cameraL, &changer->_cameraR, &changer->_cameraCenter, &changer->_cameraTop,
                           &changer->_cameraAround, &changer->_cameraTunnel}) {
            auto* cam = engine::GameObject::Create("vcam")->AddComponent<engine::VirtualCamera>();
            *slot = cam;
            cams.push_back(cam);
        }
    }
    void TearDown() override {
        engine::Debug::enabled = true;
        engine::Screen::Reset();
    }
    std::vector<int> Priorities() {
        std::vector<int> p;
        for (auto* c : cams) p.push_back(c->Priority);
        return p;
    }
};

TEST_F(CameraChangerTest, ExactlyOneCameraIsLive) {
    changer->CameraChange(CamPos::R);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 20, 0, 0, 0, 0}));
    changer->CameraChange(CamPos::Tunnel);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 0, 0, 20}));
    changer->CameraChange(CamPos::None);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    changer->CameraChange(CamPos::Around);
    EXPECT_EQ(cams[4]->OrbitHeadingBias, -180);
}

TEST_F(CameraChangerTest, TunnelPanelsChooseTheTunnelCamera) {
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<Trevik::Kelvor::GameManager>();
    const auto& map = StageInfoManager::Instance().stageMapList;
    // The first panel of each kind is taken; the plain one must also ask for L, so that the
    // expected camera is known.
    int tunnel = -1, plain = -1;
    for (size_t i = 0; i < map.size(); ++i) {
        if (tunnel < 0 && map[i].type == StageType::Tunnel) tunnel = static_cast<int>(i);
        if (plain < 0 && map[i].type != StageType::Tunnel && map[i].campos == CamPos::L) plain = static_cast<int>(i);
    }
    gm->currentMapIndex = tunnel;
    changer->ManageVirtualCamera();
    EXPECT_EQ(changer->livePosition(), CamPos::Tunnel);
    gm->currentMapIndex = plain;
    changer->ManageVirtualCamera();
    EXPECT_EQ(changer->livePosition(), CamPos::L);
}

TEST_F(CameraChangerTest, NewestChangerWins) {
    auto* second = engine::GameObject::Create("CameraChanger2")->AddComponent<CameraChanger>();
    EXPECT_EQ(CameraChanger::Instance(), second);
    EXPECT_EQ(engine::GameObject::Find("CameraChanger"), nullptr);
}

TEST(FovFitting, KeepsTheReferenceHorizontalView) {
    struct Case {
        float w, h, fov;
    };
    // The horizontal half angle keeps its tangent, tan 44° × 1080/1920 ≈ 0.543. At 1080x2400 that
    // is divided by 0.45, giving 1.207, or about 50.35° each way and 100.7° in all.
    for (Case c : {Case{1080, 1920, 88}, Case{1080, 2400, 100.7f}, Case{1080, 2160, 94.7f}})
        EXPECT_NEAR(HorizontalFOVFitter::FitVertical(88, {1080, 1920}, c.w / c.h), c.fov, 0.1f) << c.h;
}

}  // namespace
