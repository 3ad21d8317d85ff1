#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "ads/GoogleAds.h"
#include "ads/RemoteConfigManager.h"
#include "cameras/RunnerView.h"
#include "player/BlobShadow.h"
#include "engine/ads/AdService.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "route/StageManager.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

// The run's own scene, the world scrolling past at speed, with the camera and the grounds held where the
// case puts them: gates and tunnel mouths switch nothing, and every panel wears the case's ground.
class ChaseView : public MainSceneFixture {
protected:
    void SetUp() override {
        MyGame::GameManager::killMode = MyGame::KillMode::none;
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        Begin();
    }
    void Begin() {
        StartAtOnce();
        for (auto& panel : StageManager::Instance()->generatedStageList)
            for (const char* path : {"GateCollider", "GroundTunnel/TunnelTrigger"})
                if (engine::Transform* t = panel->transform().Find(path)) t->gameObject().SetActive(false);
    }
    // The run from its start again: with no gate to end the stretch the train would run on into the next
    // station's hall, which no chase view ever shows.
    void Restart() {
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        ASSERT_TRUE(lm && gm && hud);
        Begin();
    }
    void TearDown() override {
        engine::Screen::Reset();
        MainSceneFixture::TearDown();
    }

    void Dress(StageType type) {
        for (auto& panel : StageManager::Instance()->generatedStageList)
            for (const char* name : StageManager::kGroundNames)
                if (engine::Transform* g = panel->transform().Find(name))
                    g->gameObject().SetActive(std::string_view(name) == StageManager::GroundOf(type));
    }
    // Frames with the case's dressing, measuring every `stride`-th; the worst of them.
    MyGame::RunnerViewFigures Watch(StageType type, int frames, int stride = 1) {
        MyGame::RunnerViewFigures worst{1, 0};
        for (int i = 0; i < frames; ++i) {
            Dress(type);
            Frames(1);
            if (i % stride != stride - 1) continue;
            const auto f = view.Measure(*engine::Camera::main(), Runner()->gameObject());
            worst.onScreen = std::min(worst.onScreen, f.onScreen);
            worst.occluded = std::max(worst.occluded, f.occluded);
            worst.bannerCovered = std::max(worst.bannerCovered, f.bannerCovered);
            trainTop = std::max(trainTop, TrainTop());
        }
        return worst;
    }
    // The top of the train's projected box, in screen pixels from the bottom.
    float TrainTop() {
        engine::Bounds box;
        if (!MyGame::RunnerView::RunnerBounds(Runner()->gameObject(), box)) return 0;
        float top = 0;
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 c{i & 1 ? box.max().x : box.min().x, i & 2 ? box.max().y : box.min().y,
                                 i & 4 ? box.max().z : box.min().z};
            top = std::max(top, engine::Camera::main()->WorldToScreenPoint(c).y);
        }
        return top;
    }
    // The lowest edge of the HUD's top band (the star's timer under it included), in screen pixels.
    static float HudBottom() {
        float bottom = static_cast<float>(engine::Screen::height);
        for (const char* name : {"PointsText", "StageCoins", "HeartsContainer", "PauseButton", "DistanceGauge",
                                 "PrevName", "NextName", "InvincibleGauge"}) {
            engine::GameObject* g = engine::GameObject::Find(name);
            if (!g) continue;
            auto& rt = engine::ui::RectTransform::Of(*g);
            bottom = std::min(bottom, rt.worldRect().y * rt.canvas()->scaleFactor());
        }
        return bottom;
    }
    float trainTop = 0;
    // The bottom banner on screen or off it, as the platform shows and takes it. The built-in settings ask for
    // one a few seconds into the first run: without, the game's is taken away and not asked for again.
    void Banner(bool shown) {
        using engine::ads::AdFormat;
        auto& ads = engine::ads::AdService::Get();
        if (auto* settings = RemoteConfigManager::instance()) settings->AD_BannerEnabled = shown;
        if (auto* network = GoogleAds::instance(); network && !network->adUnitId_B.empty())
            ads.Destroy(AdFormat::Banner, network->adUnitId_B);
        ads.Destroy(AdFormat::Banner, "banner");
        if (shown) {
            ads.Load(AdFormat::Banner, "banner", {});
            ads.Show(AdFormat::Banner, "banner", {});
        }
        ASSERT_EQ(ads.BannerRect().has_value(), shown);
    }

    MyGame::RunnerView view;
};

// Every camera the route map uses (the tunnel's for tunnel stretches) over every ground it is used on, on
// every screen shape the game draws (wider windows get bars and a 9:16 frame), with the bottom banner and
// without: the train is whole on screen, wholly above the banner and below the HUD's top band, and never more
// than half hidden in any lane, on the ground or in a jump. (Seven screens of every camera: about three
// seconds.)
TEST_F(ChaseView, EveryRouteCameraShowsTheTrainInEveryLaneAndJump) {
    std::set<std::pair<CamPos, StageType>> uses;
    for (const StageMap& e : StageInfoManager::Instance().stageMapList)
        if (e.type != StageType::None) uses.insert({e.type == StageType::Tunnel ? CamPos::Tunnel : e.campos, e.type});
    ASSERT_GT(uses.size(), 4u);
    struct Shape {
        int w, h;
        bool banner;
    };
    // 9:16, 9:19.5 and 9:21 phones, the tall ones with the banner as well.
    for (auto [w, h, banner] : {Shape{1080, 1920, false}, Shape{1080, 1920, true}, Shape{1080, 2400, false},
                                Shape{360, 780, false}, Shape{360, 780, true}, Shape{1080, 2520, false},
                                Shape{1080, 2520, true}}) {
        engine::Screen::SetResolution(w, h);
        Restart();
        Banner(banner);
        if (HasFatalFailure()) return;
        for (auto [pos, type] : uses) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (banner ? " banner " : " ") << CamPosName(pos) << " "
                                            << StageManager::GroundOf(type));
            CameraChanger::Instance()->CameraChange(pos);
            auto* brain = engine::Camera::main()->gameObject().GetComponent<engine::CameraBrain>();
            for (int i = 0; i < 90 && (i < 2 || brain->IsBlending()); ++i) {
                Dress(type);
                Frames(1);
            }
            LaneRunner* runner = Runner();
            ASSERT_NE(runner, nullptr);
            for (int lane : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "lane " << lane);
                MyGame::RunnerViewFigures still{1, 0};
                auto worse = [&](MyGame::RunnerViewFigures f) {
                    still.onScreen = std::min(still.onScreen, f.onScreen);
                    still.occluded = std::max(still.occluded, f.occluded);
                    still.bannerCovered = std::max(still.bannerCovered, f.bannerCovered);
                };
                // The slide there counts too: the camera trails the lane change.
                while (runner->_currentLane != lane) {
                    if (runner->_currentLane > lane) runner->LeftStart();
                    else runner->RightStart();
                    worse(Watch(type, 8));
                }
                worse(Watch(type, 4));
                runner->UpStart();
                // Every other frame of the jump: it rises and falls smoothly.
                const auto jump = Watch(type, 40, 2);
                EXPECT_GE(std::min(still.onScreen, jump.onScreen), 0.999f);
                EXPECT_LE(std::max(still.occluded, jump.occluded), 0.5f);
                EXPECT_EQ(std::max(still.bannerCovered, jump.bannerCovered), 0);
                EXPECT_LT(trainTop, HudBottom()) << "under the HUD's top band";
                trainTop = 0;
            }
        }
    }
}

}  // namespace
}  // namespace sdtest

namespace sdtest {
namespace {

// In a jump the train's shadow on the track reaches out in front of its nose and behind its tail and beside
// it, where the chase camera sees it: the body covers only what lies right under it.
TEST_F(ChaseView, AJumpsShadowShowsPastBothNosesAndBothSides) {
    LaneRunner* runner = Runner();
    ASSERT_NE(runner, nullptr);
    auto* shadow = runner->gameObject().GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    engine::GameObject* disc = shadow->_disc.get();
    ASSERT_NE(disc, nullptr);
    runner->UpStart();
    float highest = 0;
    int seen = 0;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        const float height = runner->transform().position().y;
        highest = std::max(highest, height);
        if (height < 1) continue;
        SCOPED_TRACE(testing::Message() << "height " << height);
        engine::Bounds train;
        ASSERT_TRUE(MyGame::RunnerView::RunnerBounds(runner->gameObject(), train));
        auto* r = disc->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r && r->drawn());
        const engine::Bounds ground = r->bounds();
        EXPECT_LT(ground.max().y, 0.3f);  // on the track, not under the train
        EXPECT_GT(ground.min().y, 0.135f);  // over the sleepers, which would hide it
        // The darker core of the soft disc (about four fifths of it) still clears the train.
        const engine::Vec3 core = ground.extents * 0.8f;
        EXPECT_GT(ground.center.x + core.x, train.max().x + 0.3f) << "in front";
        EXPECT_LT(ground.center.x - core.x, train.min().x - 0.3f) << "behind";
        EXPECT_GT(ground.center.z + core.z, train.max().z + 0.3f) << "beside";
        EXPECT_LT(ground.center.z - core.z, train.min().z - 0.3f) << "beside";
        ++seen;
    }
    EXPECT_GT(highest, 2.4f);
    EXPECT_GT(seen, 10);
}

}  // namespace
}  // namespace sdtest

namespace sdtest {
namespace {

// The model pitches nose up as the train takes off and nose down as it comes in, and is level again soon
// after landing; the runner itself never turns.
TEST_F(ChaseView, AJumpPitchesTheModelOnly) {
    LaneRunner* runner = Runner();
    ASSERT_NE(runner, nullptr);
    engine::Transform* model = runner->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    auto noseLift = [&] { return (model->rotation() * engine::Vec3::Right()).y; };
    runner->UpStart();
    float up = 0, down = 0;
    bool landed = false;
    int sinceLanding = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(runner->transform().rotation(), engine::Quat::Identity());
        const float y = runner->transform().position().y;
        up = std::max(up, noseLift());
        down = std::min(down, noseLift());
        if (i > 5 && y < 0.01f) landed = true;
        if (landed) ++sinceLanding;
    }
    EXPECT_GT(up, std::sin(4 * engine::kDeg2Rad)) << "nose up on take-off";
    EXPECT_LT(down, -std::sin(4 * engine::kDeg2Rad)) << "nose down coming in";
    ASSERT_TRUE(landed);
    ASSERT_GT(sinceLanding, 10);
    EXPECT_NEAR(noseLift(), 0, 0.01f) << "level again after landing";
}

}  // namespace
}  // namespace sdtest

namespace sdtest {
namespace {

// The real start of the line: the top view of the countdown gives way to the first stretch's chase view at
// the first gate without the lens passing through the wiring on the way (a gantry's beam filled the picture
// for a few frames of that glide).
class LineStart : public MainSceneFixture {};

TEST_F(LineStart, TheFirstGateChangesTheViewWithoutLosingTheTrain) {
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    StartAtOnce();
    MyGame::RunnerView view;
    ASSERT_EQ(CameraChanger::Instance()->livePosition(), CamPos::Top);
    float worstOn = 1, hiddenInTheChange = 0;
    int sinceChange = -1;
    for (int i = 0; i < 400 && sinceChange < 45; ++i) {
        Frames(1);
        const auto f = view.Measure(*engine::Camera::main(), Runner()->gameObject());
        worstOn = std::min(worstOn, f.onScreen);
        if (sinceChange < 0 && CameraChanger::Instance()->livePosition() != CamPos::Top) sinceChange = 0;
        if (sinceChange >= 0) {
            ++sinceChange;
            hiddenInTheChange = std::max(hiddenInTheChange, f.occluded);
        }
    }
    ASSERT_GE(sinceChange, 45) << "the first gate came";
    EXPECT_GE(worstOn, 0.999f);
    // Nothing comes between the lens and the train while the view changes and settles.
    EXPECT_EQ(hiddenInTheChange, 0);
}

}  // namespace
}  // namespace sdtest

namespace sdtest {
namespace {

// A lane change snakes the coupled car: it trails the runner sideways, turned and leaning towards it, then lines
// up straight behind again; the lead model leans into the change while the runner itself never turns, and the
// train's place as the view measures take it stays the lead car's.
TEST_F(ChaseView, ALaneChangeSnakesTheCarThenLinesItUp) {
    LaneRunner* runner = Runner();
    ASSERT_NE(runner, nullptr);
    engine::Transform* model = runner->transform().Find("Model");
    engine::Transform* car = runner->transform().Find("Car");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(car, nullptr);
    Frames(5);
    const float startZ = runner->transform().position().z;
    ASSERT_NEAR(car->position().z, startZ, 1e-3f);
    EXPECT_LT(car->position().x, runner->transform().position().x - 3) << "the car runs behind";

    runner->LeftStart();
    float widestGap = 0, mostLean = 0, mostCarLean = 0, mostTurn = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(runner->transform().rotation(), engine::Quat::Identity());
        const float gap = runner->transform().position().z - car->position().z;
        widestGap = std::max(widestGap, gap);
        EXPECT_GE(gap, -0.05f) << "the car never overtakes the runner sideways (frame " << i << ")";
        // The roof's sideways lean: towards +z, the way the change goes.
        mostLean = std::max(mostLean, (model->rotation() * engine::Vec3::Up()).z);
        mostCarLean = std::max(mostCarLean, (car->rotation() * engine::Vec3::Up()).z);
        // The car's front turned towards +z, after the runner.
        mostTurn = std::max(mostTurn, (car->rotation() * engine::Vec3::Right()).z);
    }
    const float endZ = runner->transform().position().z;
    ASSERT_GT(endZ - startZ, 2.5f) << "the runner changed lane towards +z";
    EXPECT_GT(widestGap, 0.5f) << "the car trails the lane change";
    EXPECT_GT(mostLean, std::sin(4 * engine::kDeg2Rad));
    EXPECT_LT(mostLean, std::sin(9 * engine::kDeg2Rad));
    EXPECT_GT(mostCarLean, std::sin(3 * engine::kDeg2Rad));
    EXPECT_GT(mostTurn, 0.05f);
    EXPECT_NEAR(car->position().z, endZ, 0.01f) << "lined up again";
    EXPECT_NEAR((car->rotation() * engine::Vec3::Up()).z, 0, 0.01f);
    EXPECT_NEAR((car->rotation() * engine::Vec3::Right()).z, 0, 0.01f);
    EXPECT_NEAR((model->rotation() * engine::Vec3::Up()).z, 0, 0.01f);

    engine::Bounds measured;
    ASSERT_TRUE(MyGame::RunnerView::RunnerBounds(runner->gameObject(), measured));
    const engine::Bounds lead = model->gameObject().GetComponent<engine::MeshRenderer>()->bounds();
    EXPECT_NEAR((measured.min() - lead.min()).Length(), 0, 1e-3f);
    EXPECT_NEAR((measured.max() - lead.max()).Length(), 0, 1e-3f);
}

}  // namespace
}  // namespace sdtest
