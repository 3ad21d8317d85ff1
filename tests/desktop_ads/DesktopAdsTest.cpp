#include <fstream>
#include <sstream>

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "desktop_window/WindowFixture.h"
#include "engine/ads/AdService.h"
#include "engine/ads/Consent.h"
#include "engine/desktop/ads/DesktopAds.h"
#include "engine/net/ScriptedRemoteConfig.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "state/GameManager.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

const Rgb kYellow{1.0f, 0.82f, 0.2f};

class DesktopAdsTest : public desktoptest::WindowTest {
protected:
    std::unique_ptr<Engine> eng;
    desktop::DesktopAdBackend* ads = nullptr;
    desktop::DesktopConsentBackend* consent = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        WindowTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // here before the window is used.
        if (IsSkipped()) return;
        // Set before the world exists, so that the consent answer is kept in this test's own
        // folder, where the reset check looks for its file.
        Application::SetDataPath(dir_);
        eng = std::make_unique<Engine>();
        GameObject* cam = GameObject::Create("Camera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color{0.2f, 0.5f, 0.3f, 1};  // the game's picture, under the ads
        platform().Run(*eng, 1);  // the window gives this world its ad network and consent form
        // The casts reach the desktop classes behind the services, whose buttons and state the
        // general interface does not offer. They give null if another backend is installed, which
        // the assertion turns into a clear failure.
        ads = dynamic_cast<desktop::DesktopAdBackend*>(&ads::AdService::Get().backend());
        consent = dynamic_cast<desktop::DesktopConsentBackend*>(&ads::ConsentService::Get().backend());
        ASSERT_TRUE(ads && consent);
    }
    void TearDown() override {
        // The world goes first, while the window it draws into still exists and while the events
        // list that its listeners write to is alive.
        eng.reset();
        WindowTest::TearDown();
    }
    // Time is counted in frames at 30 a second. The added half rounds to the nearest frame: 0.1 s
    // gives 3.5, cut to 3 frames.
    desktop::RgbaImage Seconds(double s) { return Frames(*eng, static_cast<int>(s * 30 + 0.5)); }
    int width() const { return Screen::width; }
    int height() const { return Screen::height; }
    // The screen point at the middle of a widget.
    static Vec2 Middle(GameObject& g) {
        // The rectangle is in canvas units and the raycast needs screen pixels, hence the scale: x
        // 100, width 50 and factor 2 give 250.
        ui::RectTransform& rt = ui::RectTransform::Of(g);
        const Rect r = rt.worldRect();
        const float s = rt.canvas()->scaleFactor();
        return {(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};
    }
    // What a click at the middle of `g` would press: the topmost widget there.
    static GameObject* Under(GameObject& g) {
        auto hits = ui::EventSystem::Get().RaycastAll(Middle(g));
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }
    ads::ShowListener Recording() {
        // Each callback appends one word or phrase, so a single comparison of the list checks
        // which callbacks came, in what order, and that no others did.
        ads::ShowListener l;
        l.opened = [this] { events.push_back("opened"); };
        l.rewarded = [this](const ads::AdReward&) { events.push_back("rewarded"); };
        l.closed = [this](ads::ShowCompletion c) { events.push_back(std::string("closed ") + ads::ShowCompletionName(c)); };
        l.failed = [this](const ads::AdError& e) { events.push_back(std::string("failed ") + ads::AdErrorName(e.code)); };
        return l;
    }
    void LoadAndWait(ads::AdFormat format, const std::string& unit, ads::BannerSize size = ads::BannerSize::Adaptive) {
        ads::LoadOptions o;
        o.bannerSize = size;
        ads::AdService::Get().Load(format, unit, {}, o);
        // Loading takes simulated time, so frames must run before the ad counts as loaded; the
        // extra 0.1 s keeps the check off the exact boundary.
        Seconds(desktop::DesktopAdBackend::kLoadSeconds + 0.1);
        ASSERT_TRUE(ads::AdService::Get().IsLoaded(format, unit));
    }
};

TEST_F(DesktopAdsTest, TheBannerIsAStripAtTheBottom) {
    LoadAndWait(ads::AdFormat::Banner, "banner");
    ads::AdService::Get().Show(ads::AdFormat::Banner, "banner", Recording());
    const auto shot = Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_TRUE(ads->bannerOnScreen());
    // Screen y starts at the bottom, so 4 is just above the lower edge. The point at 5% of the
    // width would miss a banner that was merely centred.
    EXPECT_LT(ColorAt(shot, width() * 0.05f, 4).DistanceTo(kYellow), 0.05f) << "full width, at the bottom";
    EXPECT_LT(ColorAt(shot, width() * 0.5f, height() * 0.5f).DistanceTo(Rgb{0.2f, 0.5f, 0.3f}), 0.05f)
        << "the game shows above it";
    ads::AdService::Get().Destroy(ads::AdFormat::Banner, "banner");
    const auto gone = Seconds(0.1);
    EXPECT_LT(ColorAt(gone, width() * 0.05f, 4).DistanceTo(Rgb{0.2f, 0.5f, 0.3f}), 0.05f);
}

TEST_F(DesktopAdsTest, TheInterstitialCoversTheGameAndClosesAfterAFewSeconds) {
    LoadAndWait(ads::AdFormat::Interstitial, "inter");
    ads::AdService::Get().Show(ads::AdFormat::Interstitial, "inter", Recording());
    auto shot = Seconds(1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    // The green behind has a strongest channel of 0.5, so a maximum below 0.2 cannot be the game
    // showing through.
    EXPECT_LT(ColorAt(shot, width() * 0.1f, height() * 0.3f).max(), 0.2f) << "the game is covered";
    EXPECT_EQ(ads->closeButton(), nullptr) << "no close button yet";
    Seconds(desktop::DesktopAdBackend::kCloseAfterSeconds);
    ui::Button* close = ads->closeButton();
    ASSERT_NE(close, nullptr);
    // Press calls the button directly and would work even under another widget. The raycast is
    // what shows that a real click arrives.
    EXPECT_EQ(Under(close->gameObject()), &close->gameObject()) << "a click there presses it";
    close->Press();
    shot = Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed COMPLETED"}));
    EXPECT_LT(ColorAt(shot, width() * 0.5f, height() * 0.5f).DistanceTo(Rgb{0.2f, 0.5f, 0.3f}), 0.05f);
    EXPECT_FALSE(ads::AdService::Get().IsLoaded(ads::AdFormat::Interstitial, "inter")) << "used up";
}

TEST_F(DesktopAdsTest, TheRewardedAdPaysOnlyWhenItsCountdownRunsOut) {
    LoadAndWait(ads::AdFormat::Rewarded, "reward");
    ads::AdService::Get().Show(ads::AdFormat::Rewarded, "reward", Recording());
    Seconds(2);
    ASSERT_NE(ads->closeButton(), nullptr) << "the player may leave at any time";
    ads->closeButton()->Press();
    Seconds(0.1);
    // Leaving after 2 s ends the ad as SKIPPED with no reward in between.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed SKIPPED"}));

    events.clear();
    // The skipped showing used the ad up, so it is loaded again before the second one.
    LoadAndWait(ads::AdFormat::Rewarded, "reward");
    ads::AdService::Get().Show(ads::AdFormat::Rewarded, "reward", Recording());
    Seconds(desktop::DesktopAdBackend::kRewardSeconds + 0.2);
    // The reward comes when the countdown ends, while the ad is still open; closing it afterwards
    // only adds the COMPLETED event.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded"}));
    ads->closeButton()->Press();
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed COMPLETED"}));
    EXPECT_EQ(ads::AdService::Get().figures().rewardedCompleted, 1);
}

TEST_F(DesktopAdsTest, ShowingWhatIsNotLoadedFails) {
    ads::AdService::Get().Show(ads::AdFormat::Interstitial, "none", Recording());
    Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"failed NOT_READY"});
    EXPECT_FALSE(ads->fullScreenOpen());
}

TEST_F(DesktopAdsTest, NoFillAndOfflineAsTheCommandLineAsks) {
    for (auto [behaviour, error] : {std::pair{ads::AdBehaviour::NoFill, "NO_FILL"}, std::pair{ads::AdBehaviour::Offline, "NETWORK_ERROR"}}) {
        ads::AdSimulation::behaviour = behaviour;
        std::string got;
        ads::AdService::Get().Load(ads::AdFormat::Interstitial, "inter",
                                   {[&] { got = "loaded"; }, [&](const ads::AdError& e) { got = ads::AdErrorName(e.code); }});
        // The callbacks hold references to this pass's local string, so the wait has to happen
        // inside the loop, before it goes out of scope.
        Seconds(desktop::DesktopAdBackend::kLoadSeconds + 0.1);
        EXPECT_EQ(got, error);
    }
}

TEST_F(DesktopAdsTest, TheConsentFormKeepsTheAnswerUntilReset) {
    auto update = [&] {
        ads::ConsentService::Get().RequestInfoUpdate({}, {});
        Seconds(0.1);
    };
    auto showAndAnswer = [&](bool yes) {
        bool dismissed = false;
        ads::ConsentService::Get().LoadForm({});
        // Set to true only when the form closes without an error, so a failed showing does not
        // pass for an answer.
        ads::ConsentService::Get().ShowForm([&](std::optional<ads::ConsentError> e) { dismissed = !e; });
        Seconds(0.2);
        // The buttons exist only while the dialog is up, so they are fetched after the frames that
        // open it and are null again after the answer.
        ui::Button* choice = yes ? consent->consentButton() : consent->refuseButton();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(Under(choice->gameObject()), &choice->gameObject());
        choice->Press();
        Seconds(0.1);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(consent->consentButton(), nullptr) << "the dialog is gone";
    };
    update();
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Required);
    EXPECT_TRUE(consent->IsFormAvailable());
    showAndAnswer(false);
    // A refusal leaves the status at Required, just as before the question. What tells the two
    // apart is the form, which the next update no longer offers.
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Required);
    EXPECT_EQ(consent->StoredStatus(), ads::ConsentStatus::Required);
    update();  // the next launch: the refusal stands, no form is offered again
    EXPECT_FALSE(consent->IsFormAvailable());

    ads::ConsentService::Get().Reset();
    EXPECT_FALSE(std::filesystem::exists(dir_ / desktop::DesktopConsentBackend::kFileName));
    update();
    ASSERT_TRUE(consent->IsFormAvailable());
    showAndAnswer(true);
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Obtained);
    update();
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Obtained);

    ads::ConsentRequestParameters outside;
    outside.debug.geography = ads::DebugGeography::NotEEA;
    // Clears the Obtained answer first, so NotRequired can come only from the geography in the
    // request.
    ads::ConsentService::Get().Reset();
    ads::ConsentService::Get().RequestInfoUpdate(outside, {});
    Seconds(0.1);
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::NotRequired);
}

// The game's own flow in the window: remote settings asking for consent, the dialog, then the banner.
TEST_F(DesktopAdsTest, ConsentThenTheFirstNetworksBannerInTheGamesWindow) {
    MyGame::GameManager::ResetState();
    RemoteConfigManager::EnsureCreated();
    GoogleAds::EnsureCreated();
    OrvoAds::EnsureCreated();
    auto* remote = dynamic_cast<net::ScriptedRemoteConfig*>(&net::RemoteConfigService::Get().backend());
    ASSERT_NE(remote, nullptr);
    remote->Answer({ConfigOrigin::Remote,
                    {{"AD_Type", std::string("admob")}, {"AD_UmpMode", 1}, {"AD_BannerEnabled", true},
                     {"AD_InterEnabled", true}, {"AD_RewardEnabled", true}, {"AD_TestMode", true}}});
    // The settings ask for consent, so after half a second the form is up and the banner is still
    // held back. Only the press below lets the ads load and show.
    Seconds(0.5);
    ASSERT_NE(consent->consentButton(), nullptr) << "the consent form is up";
    EXPECT_FALSE(ads->bannerOnScreen());
    consent->consentButton()->Press();
    const auto shot = Seconds(1.5);
    EXPECT_TRUE(ads->bannerOnScreen());
    EXPECT_LT(ColorAt(shot, width() * 0.5f, 4).DistanceTo(kYellow), 0.05f);
    EXPECT_TRUE(GoogleAds::instance()->interstitialLoaded());
    EXPECT_EQ(GoogleAds::instance()->adUnitId_B, GoogleAds::kTestBannerUnit);
}

}  // namespace
