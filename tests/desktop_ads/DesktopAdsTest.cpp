/*
 * Checks the desktop ad network and consent form in a running window, by sampled pixels, recorded
 * events and the widgets themselves. SetUp paints the game as a plain green picture and runs a
 * frame, after which both backends are installed. Tests make their requests through AdService and
 * ConsentService and use the concrete backends to look inside or press their buttons. Loading,
 * countdowns and tap guards take engine time, so steps are followed by Seconds, which advances the
 * world and returns the picture. The last two tests add the title scene and the game's own ad
 * classes.
 */
#include <fstream>
#include <sstream>

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "desktop_window/WindowFixture.h"
#include "engine/ads/AdService.h"
#include "engine/ads/Consent.h"
#include "engine/desktop/ads/DesktopAds.h"
#include "engine/input/BackButton.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/ScriptedRemoteConfig.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "route/StageInfoManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"
#include "engine/ui/Text.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

// The colour sampled on the banner strip. Pixels are compared by distance, with a tolerance of
// 0.05, not for equality.
const Rgb kYellow{1.0f, 0.82f, 0.2f};

class DesktopAdsTest : public desktoptest::WindowTest {
protected:
    std::unique_ptr<Engine> eng;
    // Both backends are borrowed from their services and found by SetUp; the fixture does not
    // delete them.
    desktop::DesktopAdBackend* ads = nullptr;
    desktop::DesktopConsentBackend* consent = nullptr;
    // Filled by the listener from Recording in order of arrival, so comparing the whole list also
    // catches an extra, missing or misplaced callback.
    std::vector<std::string> events;

    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself; eng then stays null.
        if (IsSkipped()) return;
        // The consent answer is kept as a file, and this places it in the fixture's directory,
        // where the reset check looks for it.
        Application::SetDataPath(dir_);
        eng = std::make_unique<Engine>();
        GameObject* cam = GameObject::Create("Camera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color{0.2f, 0.5f, 0.3f, 1};  // the game's picture, under the ads
        platform().Run(*eng, 1);  // the window gives this world its ad network and consent form
        // The cast gives null if some other backend is installed, and the assertion below then
        // stops the test before a null pointer is used.
        ads = dynamic_cast<desktop::DesktopAdBackend*>(&ads::AdService::Get().backend());
        consent = dynamic_cast<desktop::DesktopConsentBackend*>(&ads::ConsentService::Get().backend());
        ASSERT_TRUE(ads && consent);
    }
    void TearDown() override {
        // The world is destroyed before the window it was running in, the reverse of the order in
        // SetUp.
        eng.reset();
        WindowTest::TearDown();
    }
    // Runs at 30 frames a second. The added 0.5 rounds to the nearest frame instead of cutting
    // off: 0.1 s gives 3 frames.
    desktop::RgbaImage Seconds(double s) { return Frames(*eng, static_cast<int>(s * 30 + 0.5)); }
    int width() const { return Screen::width; }
    int height() const { return Screen::height; }
    // The screen point at the middle of a widget.
    static Vec2 Middle(GameObject& g) {
        ui::RectTransform& rt = ui::RectTransform::Of(g);
        const Rect r = rt.worldRect();
        const float s = rt.canvas()->scaleFactor();
        // The world rectangle is in canvas units and the scale factor turns it into screen pixels.
        // With x 100, width 50 and scale 2, the middle is at (100 + 25) * 2 = 250.
        return {(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};
    }
    static Rect ScreenRect(GameObject& g) {
        ui::RectTransform& rt = ui::RectTransform::Of(g);
        const Rect r = rt.worldRect();
        const float s = rt.canvas()->scaleFactor();
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: for 0 to
    // 10 and 10 to 20, the test 10 < 10 fails.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // What a click at the middle of `g` would press: the topmost widget there.
    static GameObject* Under(GameObject& g) {
        // Relies on the hits being listed from front to back. Null means that no widget takes a
        // click at that point.
        auto hits = ui::EventSystem::Get().RaycastAll(Middle(g));
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }
    // The callbacks hold a pointer to this fixture, so a listener must not be called after the
    // fixture is gone.
    ads::ShowListener Recording() {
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
        // The extra 0.1 s keeps the rounding to whole frames from ending the wait just before the
        // load is done.
        Seconds(desktop::DesktopAdBackend::kLoadSeconds + 0.1);
        // A failure here returns from this helper only; the test body that called it goes on.
        ASSERT_TRUE(ads::AdService::Get().IsLoaded(format, unit));
    }
};

TEST_F(DesktopAdsTest, TheBannerIsAStripAtTheBottom) {
    const Rgb game{0.2f, 0.5f, 0.3f};
    EXPECT_FALSE(ads::AdService::Get().BannerRect().has_value());
    LoadAndWait(ads::AdFormat::Banner, "banner");
    ads::AdService::Get().Show(ads::AdFormat::Banner, "banner", Recording());
    const auto shot = Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_TRUE(ads->bannerOnScreen());
    // Heights count up from the bottom, so 4 is a few pixels inside the strip. The point at 5% of
    // the width would miss a strip that is centred and narrower than the window.
    EXPECT_LT(ColorAt(shot, width() * 0.05f, 4).DistanceTo(kYellow), 0.05f) << "full width, at the bottom";
    EXPECT_LT(ColorAt(shot, width() * 0.5f, height() * 0.5f).DistanceTo(game), 0.05f) << "the game shows above it";
    ads::AdService::Get().Destroy(ads::AdFormat::Banner, "banner");
    const auto gone = Seconds(0.1);
    EXPECT_LT(ColorAt(gone, width() * 0.05f, 4).DistanceTo(game), 0.05f);
    EXPECT_FALSE(ads::AdService::Get().BannerRect().has_value());
}

// What the ad service says the banner covers is the strip as drawn, edge for edge, at either size: the view
// that keeps clear of it relies on that.
TEST_F(DesktopAdsTest, TheBannersRectIsTheStripAsDrawn) {
    const Rgb game{0.2f, 0.5f, 0.3f};
    for (ads::BannerSize size : {ads::BannerSize::Adaptive, ads::BannerSize::Standard}) {
        const std::string unit = size == ads::BannerSize::Standard ? "standard" : "adaptive";
        SCOPED_TRACE(unit);
        LoadAndWait(ads::AdFormat::Banner, unit, size);
        ads::AdService::Get().Show(ads::AdFormat::Banner, unit, {});
        const auto shot = Seconds(0.1);
        const std::optional<Rect> r = ads::AdService::Get().BannerRect();
        ASSERT_TRUE(r.has_value());
        // The expected place comes from BannerFrame for the same size and screen width, so three
        // things have to agree: this frame, the reported rectangle and the pixels.
        const Rect phone = ads::BannerFrame(size, width());
        EXPECT_NEAR(r->x, phone.x, 0.01f);
        EXPECT_NEAR(r->y, phone.y, 0.01f);
        EXPECT_NEAR(r->width, phone.width, 0.01f);
        EXPECT_NEAR(r->height, phone.height, 0.01f);
        // Samples are taken three pixels to each side of an edge, which leaves room for a boundary
        // that falls within a pixel.
        const float top = r->y + r->height, left = r->x + 3;
        EXPECT_LT(ColorAt(shot, left, top - 3).DistanceTo(kYellow), 0.05f) << "just under its top edge";
        EXPECT_LT(ColorAt(shot, left, top + 3).DistanceTo(game), 0.05f) << "just over it";
        // A strip over the full width has no game beside it, and the sample three pixels to the
        // left would fall off the screen.
        if (r->x > 3) {
            EXPECT_LT(ColorAt(shot, r->x - 3, 4).DistanceTo(game), 0.05f) << "beside it";
        }
        // Removed before the next size is shown, so its pixels cannot be mistaken for those of the
        // other strip.
        ads::AdService::Get().Destroy(ads::AdFormat::Banner, unit);
    }
}

TEST_F(DesktopAdsTest, TheInterstitialCoversTheGameAndClosesAfterAFewSeconds) {
    LoadAndWait(ads::AdFormat::Interstitial, "inter");
    ads::AdService::Get().Show(ads::AdFormat::Interstitial, "inter", Recording());
    auto shot = Seconds(1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    // The game's green channel is 0.5, so a point whose brightest channel is under 0.2 cannot be
    // the game showing through.
    EXPECT_LT(ColorAt(shot, width() * 0.1f, height() * 0.3f).max(), 0.2f) << "the game is covered";
    EXPECT_EQ(ads->closeButton(), nullptr) << "no close button yet";
    // Comes on top of the second already shown, so the ad has been open longer than the close
    // delay when the button is looked up.
    Seconds(desktop::DesktopAdBackend::kCloseAfterSeconds);
    ui::Button* close = ads->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Under(close->gameObject()), &close->gameObject()) << "a click there presses it";
    close->Press();
    shot = Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed COMPLETED"}));
    EXPECT_LT(ColorAt(shot, width() * 0.5f, height() * 0.5f).DistanceTo(Rgb{0.2f, 0.5f, 0.3f}), 0.05f);
    EXPECT_FALSE(ads::AdService::Get().IsLoaded(ads::AdFormat::Interstitial, "inter")) << "used up";
}

// Back over a full-screen ad reaches nothing under it; once the close button is there it closes the ad.
TEST_F(DesktopAdsTest, BackOverTheInterstitialClosesItOnceItMay) {
    int under = 0;
    // Plays the part of the game under the ad: it counts the back presses that get through to the
    // screen layer and reports them as handled.
    BackButton::Get().Add(BackButton::Layer::Screen, nullptr, [&under] {
        ++under;
        return true;
    });
    auto back = [this] {
        auto& input = ScriptedInput::Get();
        // Enters the key for the current frame; nothing reacts until the following wait runs the
        // frames.
        input.KeyPress(input.frame(), Key::Escape);
        Seconds(0.1);
    };
    LoadAndWait(ads::AdFormat::Interstitial, "inter");
    ads::AdService::Get().Show(ads::AdFormat::Interstitial, "inter", Recording());
    Seconds(0.5);
    back();
    EXPECT_EQ(events, std::vector<std::string>{"opened"}) << "no close button yet: the ad stays";
    Seconds(desktop::DesktopAdBackend::kCloseAfterSeconds);
    ASSERT_NE(ads->closeButton(), nullptr);
    back();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed COMPLETED"}));
    // Covers both presses above: the early one was swallowed without closing the ad, and the
    // second closed it without also being passed down.
    EXPECT_EQ(under, 0);
    back();
    EXPECT_EQ(under, 1) << "the ad gone, back reaches the game again";
}

TEST_F(DesktopAdsTest, TheRewardedAdPaysOnlyWhenItsCountdownRunsOut) {
    LoadAndWait(ads::AdFormat::Rewarded, "reward");
    ads::AdService::Get().Show(ads::AdFormat::Rewarded, "reward", Recording());
    Seconds(2);
    ASSERT_NE(ads->closeButton(), nullptr) << "the player may leave at any time";
    // Two seconds is short of the countdown, so closing now reports SKIPPED and no reward is
    // recorded before it.
    ads->closeButton()->Press();
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed SKIPPED"}));

    // The second showing is compared from an empty list, and the unit is loaded again because the
    // first showing used up its ad.
    events.clear();
    LoadAndWait(ads::AdFormat::Rewarded, "reward");
    ads::AdService::Get().Show(ads::AdFormat::Rewarded, "reward", Recording());
    Seconds(desktop::DesktopAdBackend::kRewardSeconds + 0.2);
    // The reward arrives as the countdown ends, while the ad is still open. Closing comes later
    // and adds only its own event, so the player is paid before pressing anything.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded"}));
    ads->closeButton()->Press();
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed COMPLETED"}));
    // Only the second showing counts; the skipped one leaves the figure alone.
    EXPECT_EQ(ads::AdService::Get().figures().rewardedCompleted, 1);
}

TEST_F(DesktopAdsTest, ShowingWhatIsNotLoadedFails) {
    ads::AdService::Get().Show(ads::AdFormat::Interstitial, "none", Recording());
    // The refusal is reported through the listener's failed callback, and no opened or closed
    // event comes with it.
    Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"failed NOT_READY"});
    EXPECT_FALSE(ads->fullScreenOpen());
}

TEST_F(DesktopAdsTest, NoFillAndOfflineAsTheCommandLineAsks) {
    for (auto [behaviour, error] : {std::pair{ads::AdBehaviour::NoFill, "NO_FILL"}, std::pair{ads::AdBehaviour::Offline, "NETWORK_ERROR"}}) {
        // A switch shared by the whole ad simulation, so it is set before the load that is meant
        // to run into it.
        ads::AdSimulation::behaviour = behaviour;
        std::string got;
        // Both callbacks write to a local through a reference, so the wait below must outlast the
        // load before this pass of the loop ends.
        ads::AdService::Get().Load(ads::AdFormat::Interstitial, "inter",
                                   {[&] { got = "loaded"; }, [&](const ads::AdError& e) { got = ads::AdErrorName(e.code); }});
        Seconds(desktop::DesktopAdBackend::kLoadSeconds + 0.1);
        EXPECT_EQ(got, error);
    }
}

TEST_F(DesktopAdsTest, TheConsentFormKeepsTheAnswerUntilReset) {
    auto update = [&] {
        ads::ConsentService::Get().RequestInfoUpdate({}, {});
        Seconds(0.1);
    };
    bool dismissed = false;
    // Gives one answer as a player would: the button must exist and be the topmost widget at its
    // middle, and the press has to both report the dismissal and remove the dialog.
    auto answer = [&](bool yes) {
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
    ads::ConsentService::Get().LoadForm({});
    // An error leaves dismissed false, so a form that could not be shown is not taken for one that
    // was answered.
    ads::ConsentService::Get().ShowForm([&](std::optional<ads::ConsentError> e) { dismissed = !e; });
    Seconds(0.2);
    ASSERT_NE(consent->refuseButton(), nullptr);
    // Only about 0.2 s after the form came up, so this falls within the tap guard and must change
    // nothing.
    consent->refuseButton()->Press();  // a tap meant for what was under the dialog as it came up
    Seconds(0.1);
    EXPECT_FALSE(dismissed) << "the first half second takes no answer";
    // Waits the full guard time on top of what has already passed, so the same button now counts.
    Seconds(desktop::DesktopConsentBackend::kTapGuardSeconds);
    answer(false);
    // A refusal completes the step: ads may be requested, chosen with no data about the player.
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Obtained);
    EXPECT_EQ(consent->StoredStatus(), ads::ConsentStatus::Obtained);
    EXPECT_EQ(consent->Choice(), ads::ConsentChoice::NonPersonalized);
    update();  // the next launch: the answer stands, no form is offered
    EXPECT_FALSE(consent->IsFormAvailable());
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::Obtained);

    // The privacy choices open it again whatever was answered.
    dismissed = false;
    ads::ConsentService::Get().ShowPrivacyOptionsForm([&](std::optional<ads::ConsentError> e) { dismissed = !e; });
    // A reopened form guards against early taps again, so the wait is needed here too.
    Seconds(desktop::DesktopConsentBackend::kTapGuardSeconds + 0.1);
    answer(true);
    EXPECT_EQ(consent->Choice(), ads::ConsentChoice::Personalized);

    // Removes both the file and the answer in memory, after which an update offers the form again
    // as on a first launch.
    ads::ConsentService::Get().Reset();
    EXPECT_FALSE(std::filesystem::exists(dir_ / desktop::DesktopConsentBackend::kFileName));
    EXPECT_EQ(consent->Choice(), ads::ConsentChoice::None);
    update();
    ASSERT_TRUE(consent->IsFormAvailable());

    ads::ConsentRequestParameters outside;
    // With the player placed outside the EEA the status is NotRequired, although no answer is
    // stored after the reset.
    outside.debug.geography = ads::DebugGeography::NotEEA;
    ads::ConsentService::Get().RequestInfoUpdate(outside, {});
    Seconds(0.1);
    EXPECT_EQ(consent->Status(), ads::ConsentStatus::NotRequired);
}

// The form comes up over the title (3 seconds in, or from the settings): a tap meant for one of the title's
// buttons lands on neither of the form's, nor goes through to the title.
TEST_F(DesktopAdsTest, TheConsentFormsButtonsStandClearOfTheTitlesButtons) {
    MyGame::GameManager::ResetState();
    MyGame::SettingsManager::Initialize();
    StageInfoManager::Instance().Initialize();
    scenes::RegisterAll();
    ASSERT_TRUE(eng->LoadSceneNow("TitleScene"));
    Seconds(0.2);
    ads::ConsentFormTexts texts;
    texts.agree = "同意する";
    texts.refuse = "同意しない";
    // Set before the form opens, so the labels checked below must come from these texts.
    ads::ConsentService::Get().SetFormTexts(texts);
    ads::ConsentService::Get().ShowPrivacyOptionsForm({});
    Seconds(desktop::DesktopConsentBackend::kTapGuardSeconds + 0.1);
    ASSERT_NE(consent->dialog(), nullptr);
    for (ui::Button* b : {consent->consentButton(), consent->refuseButton()}) {
        ASSERT_NE(b, nullptr);
        auto* label = b->gameObject().transform().Find("Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject().GetComponent<ui::Text>()->text, b == consent->consentButton() ? "同意する" : "同意しない");
    }
    const Rect yes = ScreenRect(consent->consentButton()->gameObject());
    const Rect no = ScreenRect(consent->refuseButton()->gameObject());
    // Buttons that are absent or inactive are passed over, so the count guards against a loop that
    // checks nothing: at least 6 of the 7 names must have been found.
    int checked = 0;
    for (const char* name : {"StartButton", "StageSelectButton", "CharacterButton", "ResultsButton", "SettingsButton",
                             "InfoButton", "dailyRewardBtn"}) {
        SCOPED_TRACE(name);
        GameObject* g = GameObject::Find(name);
        if (!g || !g->activeInHierarchy()) continue;
        ++checked;
        const Rect r = ScreenRect(*g);
        EXPECT_FALSE(Overlap(r, yes));
        EXPECT_FALSE(Overlap(r, no));
        GameObject* hit = Under(*g);
        ASSERT_NE(hit, nullptr);
        // The tap may land on the dialog object or on a direct child of it. Anything else, such as
        // the title's own button, means that the tap went through.
        EXPECT_TRUE(hit == consent->dialog() || hit->transform().parent() == &consent->dialog()->transform())
            << "the dialog takes the tap, not " << hit->name;
    }
    EXPECT_GE(checked, 6);
}

// The game's own flow in the window: remote settings asking for consent, the dialog, then the banner.
TEST_F(DesktopAdsTest, ConsentThenTheFirstNetworksBannerInTheGamesWindow) {
    MyGame::GameManager::ResetState();
    // The settings manager and both ad classes exist before the scripted answer is given, so they
    // are there to react when it arrives.
    RemoteConfigManager::EnsureCreated();
    GoogleAds::EnsureCreated();
    OrvoAds::EnsureCreated();
    auto* remote = dynamic_cast<net::ScriptedRemoteConfig*>(&net::RemoteConfigService::Get().backend());
    ASSERT_NE(remote, nullptr);
    remote->Answer({ConfigOrigin::Remote,
                    {{"AD_Type", std::string("admob")}, {"AD_UmpMode", 1}, {"AD_BannerEnabled", true},
                     {"AD_InterEnabled", true}, {"AD_RewardEnabled", true}, {"AD_TestMode", true}}});
    Seconds(0.5);
    ASSERT_NE(consent->consentButton(), nullptr) << "the consent form is up";
    // Banners are enabled in the settings, yet none may appear while the question is still open.
    EXPECT_FALSE(ads->bannerOnScreen());
    Seconds(desktop::DesktopConsentBackend::kTapGuardSeconds);
    consent->consentButton()->Press();
    // Leaves time after the answer for the banner to load and show, and for the interstitial to be
    // loaded without being asked for here.
    const auto shot = Seconds(1.5);
    EXPECT_TRUE(ads->bannerOnScreen());
    EXPECT_LT(ColorAt(shot, width() * 0.5f, 4).DistanceTo(kYellow), 0.05f);
    EXPECT_TRUE(GoogleAds::instance()->interstitialLoaded());
    // Test mode is on in the settings above, so the banner must be requested with the test unit.
    EXPECT_EQ(GoogleAds::instance()->adUnitId_B, GoogleAds::kTestBannerUnit);
}

}  // namespace
