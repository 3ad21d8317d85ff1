#include <gtest/gtest.h>

#include "ads/GoogleAds.h"
#include "ads/RemoteConfigManager.h"
#include "cameras/BannerClearance.h"
#include "engine/ads/AdService.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

using engine::ads::AdFormat;
using engine::ads::BannerSize;

// The run's camera and the banner as the platform shows and takes it, the game's own banner kept out.
class BannerClearanceTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::Screen::SetResolution(360, 780);
        StartAtOnce();
        if (auto* settings = RemoteConfigManager::instance()) settings->AD_BannerEnabled = false;
    }
    void TearDown() override {
        engine::Screen::Reset();
        MainSceneFixture::TearDown();
    }
    void Show(BannerSize size = BannerSize::Adaptive) {
        engine::ads::LoadOptions o;
        o.bannerSize = size;
        ads().Load(AdFormat::Banner, "banner", {}, o);
        ads().Show(AdFormat::Banner, "banner", {});
    }
    void Hide() { ads().Destroy(AdFormat::Banner, "banner"); }
    static engine::ads::AdService& ads() { return engine::ads::AdService::Get(); }
    static float Offset() { return engine::Camera::main()->axisOffset.y; }
    // Half the banner's height over the screen's: the free part's centre.
    static float Expected(BannerSize size = BannerSize::Adaptive) {
        return engine::ads::BannerFrame(size, engine::Screen::width).height / (2.0f * engine::Screen::height);
    }
};

// The picture moves up by half the banner the frame it comes and back the frame it goes, shown once or
// twice, paused or not, on a long frame as on a short one, and follows the screen's size.
TEST_F(BannerClearanceTest, TheViewFollowsTheBannerOnScreen) {
    Frames(1);
    EXPECT_EQ(Offset(), 0) << "no banner";
    Show();
    Frames(1);
    EXPECT_NEAR(Offset(), Expected(), 1e-5f);
    EXPECT_NEAR(Offset(), 56.67f / 2 / 780, 1e-3f) << "a 360-point phone's banner is about 57 high";
    Show();
    Frames(1);
    EXPECT_NEAR(Offset(), Expected(), 1e-5f) << "shown twice: still one banner";

    gm->Pause();
    Hide();
    Frames(1);
    EXPECT_EQ(Offset(), 0) << "taken away while paused";
    Show(BannerSize::Standard);
    Frames(1);
    EXPECT_NEAR(Offset(), Expected(BannerSize::Standard), 1e-5f) << "shown while paused, the standard size";
    gm->UnPause();

    engine::Screen::SetResolution(1080, 2520);
    Frames(1);
    EXPECT_NEAR(Offset(), Expected(BannerSize::Standard), 1e-5f) << "a resized screen";
    eng.Step(0.2);
    EXPECT_NEAR(Offset(), Expected(BannerSize::Standard), 1e-5f) << "a long frame changes nothing";
    Hide();
    eng.Step(0.2);
    EXPECT_EQ(Offset(), 0);
}

// A camera drawing into a texture, or one whose view the banner does not reach, keeps its centre.
TEST_F(BannerClearanceTest, OnlyAViewUnderTheBannerMoves) {
    Show();
    engine::Camera* cam = engine::Camera::main();
    const float height = engine::ads::BannerFrame(BannerSize::Adaptive, 360).height;
    EXPECT_NEAR(BannerClearance::CoveredBelow(*cam), height, 1e-3f);
    cam->rect = {0, 0.5f, 1, 0.5f};
    EXPECT_EQ(BannerClearance::CoveredBelow(*cam), 0) << "the upper half of the screen";
    cam->rect = {0, 0.05f, 1, 0.95f};
    EXPECT_NEAR(BannerClearance::CoveredBelow(*cam), height - 0.05f * 780, 1e-3f) << "partly";
    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<engine::RenderTexture>(360, 780);
    EXPECT_EQ(BannerClearance::CoveredBelow(*cam), 0);
    cam->targetTexture.reset();
}

}  // namespace
}  // namespace sdtest
