/*
 * Drives GoogleAds through whole launches and checks what reached the recorders, the callbacks and
 * the log. What must shape a launch is scripted on the recorders first; StartWith then delivers
 * the settings and runs the frames in which consent, initialisation and the first loads take
 * place. Tests that need several launches call Restart in between, which rebuilds the world and
 * fetches the controllers and recorders anew, so scripting done before it does not carry over. The
 * last test checks the hash helpers without the fixture.
 */
#include "AdsFixture.h"
#include "BuildSettings.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/crypto/Md5.h"
#include "text/TextManager.h"

namespace {

using namespace adstest;
using engine::ads::MaxAdContentRating;
using engine::ads::ShowCompletion;

class GoogleAdsTest : public AdsFixture {
protected:
    // Members of the test and not of the world that Restart rebuilds: a count carries over from
    // one launch to the next unless the test clears it.
    int closes = 0, rewards = 0, rewardCloses = 0;
    std::function<void()> Close() {
        return [this] { ++closes; };
    }
    // Reward and close are counted apart because they are independent: a skipped ad closes without
    // a reward.
    void ShowRewarded() {
        google->ShowRewardedAd([this] { ++rewards; }, [this] { ++rewardCloses; });
    }
};

// Ads may start when there is no consent step, or when it ends with consent not required or
// obtained. A refusal, a missing form or an error in the step keeps the service from being
// initialised at all.
TEST_F(GoogleAdsTest, ConsentPaths) {
    struct Case {
        const char* what;
        // 0 leaves the consent step out, 1 runs it, and 2 runs it with the test geography.
        int umpMode;
        ConsentStatus found;  // by the consent information update
        bool formAvailable;
        // Left unset in the rows where no form is expected to show.
        std::optional<ConsentStatus> answer;  // the player's answer to the form
        bool updateError, loadError;
        bool adsStart;
        int formShows;
    };
    const Case cases[] = {
        {"no consent step", 0, ConsentStatus::Required, true, ConsentStatus::Obtained, false, false, true, 0},
        {"not required", 1, ConsentStatus::NotRequired, false, {}, false, false, true, 0},
        {"obtained before", 1, ConsentStatus::Obtained, true, {}, false, false, true, 0},
        {"required and obtained", 1, ConsentStatus::Required, true, ConsentStatus::Obtained, false, false, true, 1},
        {"required and refused", 1, ConsentStatus::Required, true, ConsentStatus::Required, false, false, false, 1},
        {"required without a form", 1, ConsentStatus::Required, false, {}, false, false, false, 0},
        {"update error", 1, ConsentStatus::Required, true, ConsentStatus::Obtained, true, false, false, 0},
        {"form load error", 1, ConsentStatus::Required, true, ConsentStatus::Obtained, false, true, false, 0},
        {"test geography", 2, ConsentStatus::Required, true, ConsentStatus::Obtained, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Set between Restart, which replaces the recorder pointer, and StartWith, whose frames
        // already run the consent step.
        consent->statusAfterUpdate = c.found;
        consent->formAvailable = c.formAvailable;
        consent->answer = c.answer;
        if (c.updateError) consent->updateError = engine::ads::ConsentError{1, "Consent update failed."};
        if (c.loadError) consent->loadError = engine::ads::ConsentError{2, "Form load failed."};
        StartWith({{"AD_UmpMode", c.umpMode}});
        EXPECT_EQ(consent->updates().size(), c.umpMode != 0 ? 1u : 0u);
        EXPECT_EQ(consent->formShows(), c.formShows);
        EXPECT_EQ(ads->Count(AdCall::Initialize), c.adsStart ? 1u : 0u) << Log();
        // StartWith enables the banner, the interstitial and the rewarded ad, so a start makes
        // three loads.
        EXPECT_EQ(ads->Count(AdCall::Load), c.adsStart ? 3u : 0u);
        if (c.updateError) {
            EXPECT_EQ(Logged("Consent update failed."), 1u);
        }
        if (c.loadError) {
            EXPECT_EQ(Logged("Form load failed."), 1u);
        }
        // A failed update ends the step before a status is logged. A failed form load comes later,
        // so both lines are still expected in that row.
        if (c.umpMode != 0 && !c.updateError) {
            EXPECT_EQ(Logged(std::string("ConsentStatus1 updated: ") + engine::ads::ConsentStatusName(c.found)), 1u) << Log();
            EXPECT_EQ(Logged(std::string("IsConsentFormAvailable: ") + (c.formAvailable ? "True" : "False")), 1u);
        }
        // Without consent nothing is shown: the interstitial's caller goes on at once, the rewarded gives nothing.
        if (!c.adsStart) {
            google->displayInterstitial(Close());
            ShowRewarded();
            // The two formats differ here: the interstitial's action runs although no ad was
            // shown, while the rewarded ad calls neither of its callbacks.
            EXPECT_EQ(closes, 1);
            EXPECT_EQ(rewards + rewardCloses, 0);
            closes = 0;
        }
    }
}

TEST_F(GoogleAdsTest, TestGeographyAsksAsInTheEeaWithTheTestDevices) {
    consent->statusAfterUpdate = ConsentStatus::NotRequired;
    StartWith({{"AD_UmpMode", 2}, {"AD_TestDeviceID", std::string("ABCDEF0123456789ABCDEF0123456789")}});
    ASSERT_EQ(consent->updates().size(), 1u);
    const auto& p = consent->updates()[0];
    EXPECT_EQ(p.debug.geography, engine::ads::DebugGeography::EEA);
    // The device id from the remote settings comes first and the simulator's entry is added after
    // it.
    EXPECT_EQ(p.debug.testDeviceHashedIds, (std::vector<std::string>{"ABCDEF0123456789ABCDEF0123456789", "SIMULATOR"}));
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
    // The debug settings must be logged before the request goes out. A missing first line fails
    // too, since IndexOf then gives log.size(), which is not less than any index.
    EXPECT_LT(IndexOf("DebugGeography.EEA"), IndexOf("ConsentRequestParameters start "));

    Restart();
    // Mode 1 asks for consent as well, but with the debug geography off and no test devices.
    StartWith({{"AD_UmpMode", 1}});
    ASSERT_EQ(consent->updates().size(), 1u);
    EXPECT_EQ(consent->updates()[0].debug.geography, engine::ads::DebugGeography::Disabled);
    EXPECT_TRUE(consent->updates()[0].debug.testDeviceHashedIds.empty());
    EXPECT_EQ(Logged("DebugGeography.Disabled"), 1u);
}

// The ages sit on both sides of each step: the rating is G up to 6, PG from 7, T from 12 and MA
// from 18. The under-age flag ends at 17 and the child-directed flag at 18, so 17 is the one age
// where they differ. Without age control, or with age 0, both flags are set and the rating is G
// whatever the rating control says. With the rating control off, even age 40 keeps G.
TEST_F(GoogleAdsTest, RequestSettingsByAge) {
    struct Case {
        bool ageControl, rateControl;
        int realAge;
        bool childDirected, underAge;
        MaxAdContentRating rating;
    };
    const Case cases[] = {
        {false, false, 30, true, true, MaxAdContentRating::G},  {false, true, 30, true, true, MaxAdContentRating::G},
        {true, false, 0, true, true, MaxAdContentRating::G},    {true, true, 0, true, true, MaxAdContentRating::G},
        {true, true, 6, true, true, MaxAdContentRating::G},     {true, true, 7, true, true, MaxAdContentRating::PG},
        {true, true, 11, true, true, MaxAdContentRating::PG},   {true, true, 12, true, true, MaxAdContentRating::T},
        {true, true, 16, true, true, MaxAdContentRating::T},    {true, true, 17, true, false, MaxAdContentRating::T},
        {true, true, 18, false, false, MaxAdContentRating::MA}, {true, false, 40, false, false, MaxAdContentRating::G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "age control " << c.ageControl << ", rating control " << c.rateControl
                                          << ", age " << c.realAge);
        Restart();
        MyGame::GameManager::ageInYMD = 20000101;  // a birth date is known: the ads are preloaded
        // Set before StartWith, because the request configuration is built from the age during the
        // start.
        google->realAge = c.realAge;
        StartWith({{"AD_AgeControl", c.ageControl}, {"AD_RateControl", c.rateControl}});
        const auto& config = ads->lastRequestConfiguration();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(config->tagForUnderAgeOfConsent, c.underAge);
        EXPECT_EQ(config->maxAdContentRating, c.rating);
        EXPECT_TRUE(config->sameAppKeyEnabled);
        EXPECT_EQ(config->testDeviceIds, std::vector<std::string>{buildsettings::kAdmobTestDeviceId});
        // Once at the start, then again before each of the three requests.
        EXPECT_EQ(ads->Count(AdCall::SetRequestConfiguration), 4u);
    }
}

// The counterpart of RequestSettingsByAge, which sets a birth date: without one the service is
// still initialised, but no ad is requested, so a rewarded ad asked for later is simply not ready.
TEST_F(GoogleAdsTest, AgeControlWithoutABirthDatePreloadsNothing) {
    StartWith({{"AD_AgeControl", true}});
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u);
    EXPECT_EQ(ads->Count(AdCall::Load), 0u);
    ShowRewarded();
    Frames(2);
    EXPECT_EQ(Logged("★rewardedAd is not ready yet."), 1u);
    EXPECT_EQ(rewards + rewardCloses, 0);
}

// Three launches: test mode on, the defaults, and a changed banner size with the other formats
// off.
TEST_F(GoogleAdsTest, TestModeUsesThePublicTestUnitsElseTheBuildSettings) {
    StartWith({{"AD_TestMode", true}, {"AD_TestDeviceID", std::string("00FF")}});
    EXPECT_EQ(GoogleAds::adMode, AdMode::AD_TEST);
    EXPECT_EQ(google->adUnitId_B, "ca-app-pub-3940256099942544/2934735716");
    EXPECT_EQ(google->adUnitId_I, "ca-app-pub-3940256099942544/4411468910");
    EXPECT_EQ(google->adUnitId_R, "ca-app-pub-3940256099942544/1712485313");
    // The remote device id takes the place of the build's own, which is used when the settings
    // name none.
    EXPECT_EQ(ads->lastRequestConfiguration()->testDeviceIds, std::vector<std::string>{"00FF"});
    EXPECT_TRUE(ads->lastInit()->testMode);

    Restart();
    StartWith({});
    EXPECT_EQ(GoogleAds::adMode, AdMode::AD_ON);
    EXPECT_EQ(google->adUnitId_B, buildsettings::kAdmobBannerUnit);
    EXPECT_EQ(google->adUnitId_I, buildsettings::kAdmobInterstitialUnit);
    EXPECT_EQ(google->adUnitId_R, buildsettings::kAdmobRewardedUnit);
    EXPECT_TRUE(ads->bannerVisible());  // the banner shows once it has loaded
    EXPECT_EQ(ads->Last(AdCall::Load, AdFormat::Banner)->detail, "adaptive");

    Restart();
    // Size 1 picks the standard banner, where the launch above got the adaptive one. With the
    // interstitial and the rewarded ad off, the banner's load is the only one, hence the count of
    // 1.
    StartWith({{"AD_BannerSize", 1}, {"AD_InterEnabled", false}, {"AD_RewardEnabled", false}});
    EXPECT_EQ(ads->Last(AdCall::Load, AdFormat::Banner)->detail, "standard");
    EXPECT_EQ(ads->Count(AdCall::Load), 1u);
}

// StartAd2 has to check the selected network itself, since it can be called without going through
// the normal start. Here it must leave the mode at AD_NONE and load nothing.
TEST_F(GoogleAdsTest, AnotherNetworkSelectedLoadsNothing) {
    StartWith({{"AD_Type", std::string("orvoads")}});
    EXPECT_FALSE(google->started());
    google->StartAd2();  // even when asked directly
    EXPECT_EQ(GoogleAds::adMode, AdMode::AD_NONE);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 1u);  // the second network's own
    // Both networks report to the same recorder, so the count cannot tell whose load it was; the
    // unit name does.
    EXPECT_EQ(ads->Last(AdCall::Load, AdFormat::Interstitial)->unit, "Interstitial_Android");
}

TEST_F(GoogleAdsTest, InterstitialNotReadyRunsTheCloseActionAtOnce) {
    // Nothing answers a pending load in this test, so the interstitial stays unready however many
    // frames run.
    ads->SetLoadOutcome(AdFormat::Interstitial, AdRecorder::LoadOutcome::Pending);
    StartWith({});
    google->displayInterstitial(Close());
    EXPECT_EQ(closes, 1);  // inside the call: the caller's flow goes on
    EXPECT_EQ(Logged("Interstitial is not ready yet."), 1u);
    EXPECT_EQ(ads->Count(AdCall::Show, AdFormat::Interstitial), 0u);
}

// Follows one interstitial from load to replacement: the close action must wait for the ad to
// close, and the used ad must make way for a new one.
TEST_F(GoogleAdsTest, InterstitialCloseActionRunsWhenTheAdClosesAndTheNextLoads) {
    // A pending show stays open until FinishShow, which lets the test look at the time in between.
    ads->SetShowOutcome(AdRecorder::ShowOutcome::Pending);
    StartWith({});
    ASSERT_TRUE(google->interstitialLoaded());
    google->displayInterstitial(Close());
    Frames(3);
    EXPECT_EQ(closes, 0);  // the ad is on screen
    EXPECT_EQ(Logged("Interstitial loaded."), 1u);
    ASSERT_TRUE(ads->FinishShow(ShowCompletion::Completed));
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Logged("HandleAdClosed event received"), 1u);
    // The shown one is destroyed before the next is loaded.
    EXPECT_EQ(ads->Count(AdCall::Destroy, AdFormat::Interstitial), 1u);
    // One load from the start and one after the close make 2.
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 2u);
    EXPECT_TRUE(google->interstitialLoaded());
}

// A shown interstitial that fails never closes: without its close action the run's home button would
// wait for ever.
TEST_F(GoogleAdsTest, InterstitialThatFailsToShowStillRunsTheCloseAction) {
    // The ad loads normally first, so what fails afterwards is the show itself and not a missing
    // ad, which takes the path tested in InterstitialNotReadyRunsTheCloseActionAtOnce.
    StartWith({});
    ads->SetShowFailure(true);
    google->displayInterstitial(Close());
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 2u);  // the used-up one is replaced
}

// Only a completed ad gives both callbacks, and a skipped one closes without a reward. An ad that
// is not ready or fails to show calls neither. With rewarded ads switched off the player gets the
// reward at once, and the close callback stays silent because no ad was opened.
TEST_F(GoogleAdsTest, RewardedAds) {
    struct Case {
        const char* what;
        bool loaded;
        bool rewardsOn;
        std::optional<ShowCompletion> how;  // unset: the show fails
        int rewards, closes;
    };
    const Case cases[] = {
        {"not ready", false, true, ShowCompletion::Completed, 0, 0},
        {"completed", true, true, ShowCompletion::Completed, 1, 1},
        {"skipped", true, true, ShowCompletion::Skipped, 0, 1},
        {"fails to show", true, true, std::nullopt, 0, 0},
        {"rewarded ads off", false, false, ShowCompletion::Completed, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Cleared for each case because Restart leaves them alone; otherwise the reward from
        // "completed" would still be counted in "skipped".
        rewards = rewardCloses = 0;
        if (!c.loaded) ads->SetLoadOutcome(AdFormat::Rewarded, AdRecorder::LoadOutcome::Pending);
        ads->SetShowOutcome(AdRecorder::ShowOutcome::Pending);
        StartWith({{"AD_RewardEnabled", c.rewardsOn}});
        // Taken after the start, so that only a load caused by the show itself can raise the
        // count.
        const size_t loadsBefore = ads->Count(AdCall::Load, AdFormat::Rewarded);
        if (!c.how) ads->SetShowFailure(true);
        ShowRewarded();
        Frames(2);
        // Rows without an ad on screen have nothing to finish: not ready, rewarded ads off, and
        // the failed show, which has no completion to give.
        if (c.how && ads->showing()) ads->FinishShow(*c.how);
        Frames(2);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(rewardCloses, c.closes);
        // The failed show is left out here; ARewardedAdThatFailedToShowIsLoadedAgain covers its
        // reload.
        if (c.how && c.loaded) {
            EXPECT_GT(ads->Count(AdCall::Load, AdFormat::Rewarded), loadsBefore);  // the next one
        }
        if (!c.loaded && c.rewardsOn) {
            EXPECT_EQ(Logged("★rewardedAd is not ready yet."), 1u);
        }
    }
}

// The second show can only succeed with a newly loaded ad. Both counts end at 1 because the failed
// show gave nothing and the second gave one reward and one close.
TEST_F(GoogleAdsTest, ARewardedAdThatFailedToShowIsLoadedAgain) {
    StartWith({});
    ads->SetShowFailure(true);
    ShowRewarded();
    Frames(2);
    ads->SetShowFailure(false);
    ShowRewarded();
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardCloses, 1);
}

// The first load fails offline, and the retry may ask the ad service again only once a connection
// is back. The wait of 2.5 seconds stays within the limit of five checks that the next test
// covers.
TEST_F(GoogleAdsTest, AFailedLoadIsTriedAgainWhenTheConnectionReturns) {
    ads->SetLoadOutcome(AdFormat::Interstitial, AdRecorder::LoadOutcome::Offline);
    engine::net::Reachability::Force(NetworkReachability::NotReachable);
    engine::Time::timeScale = 0;  // paused: the retries wait in real time
    StartWith({});
    const double failedAt = now();
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 1u);
    RunUntil(failedAt + 2.5);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 1u);  // no connection: nothing asked
    // Changed before the connection returns, so that the first retry already finds an ad.
    ads->SetLoadOutcome(AdFormat::Interstitial, AdRecorder::LoadOutcome::Fill);
    engine::net::Reachability::Force(NetworkReachability::ReachableViaCarrierDataNetwork);
    // The loop below ends at the second load or after 3 seconds, so a retry that never comes fails
    // the checks and does not hang the test.
    const double back = now();
    while (ads->Count(AdCall::Load, AdFormat::Interstitial) == 1 && now() < back + 3) Frames(1);
    // The checks are a second apart, so the retry may come up to 1 second after the connection
    // returns. The extra 0.05 leaves room for one frame, about 0.033 seconds at 30 frames a
    // second.
    EXPECT_LE(now() - back, 1.05);
    Frames(2);
    EXPECT_TRUE(google->interstitialLoaded());
    EXPECT_EQ(Logged("HandleOnAdFailedToLoad event received Network error: the device is offline."), 1u);
}

// With one check a second, 5.5 seconds use up all five. The connection then returns for 3 seconds,
// long enough for a retry still alive to load, yet the count stays at the first load.
TEST_F(GoogleAdsTest, RetriesGiveUpAfterFiveChecksWithoutAConnection) {
    ads->SetLoadOutcome(AdFormat::Rewarded, AdRecorder::LoadOutcome::Offline);
    engine::net::Reachability::Force(NetworkReachability::NotReachable);
    StartWith({});
    RunFor(5.5);
    engine::net::Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
    RunFor(3);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Rewarded), 1u);
}

// Both entry points are called again once the ads are running. Neither may ask for consent,
// initialise or load a second time, so the counts stay as the first start left them.
TEST_F(GoogleAdsTest, AStartAskedTwiceStartsOnce) {
    consent->statusAfterUpdate = ConsentStatus::NotRequired;
    StartWith({{"AD_UmpMode", 1}});
    google->StartAd();
    google->StartAd2();
    Frames(3);
    EXPECT_EQ(consent->updates().size(), 1u);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u);
    EXPECT_EQ(ads->Count(AdCall::Load), 3u);
}

TEST_F(GoogleAdsTest, UmpResetForgetsTheStoredConsent) {
    consent->statusAfterUpdate = ConsentStatus::Required;
    consent->formAvailable = true;
    // The update reports Required, so the Obtained status checked next can only come from the
    // form's answer; that is what the reset has to remove.
    StartWith({{"AD_UmpMode", 1}});
    EXPECT_EQ(consent->StoredStatus(), ConsentStatus::Obtained);
    google->UmpReset();
    EXPECT_EQ(consent->resets(), 1);
    EXPECT_EQ(consent->StoredStatus(), ConsentStatus::Unknown);
}

// Either answer completes the consent step: a refusal means ads that use no data about the player, and the
// privacy choices may change it later, for the requests that follow.
TEST_F(GoogleAdsTest, ARefusalMeansNonPersonalisedAdsAndThePrivacyChoicesChangeIt) {
    // The form takes its texts from TextManager, so the language must be set before StartWith
    // opens the form.
    TextManager::Init(TextManager::LANGUAGE::JAPANESE);
    std::vector<bool> formOpen;
    // Called with true when a form opens and false when it closes, so one form leaves the pair
    // true, false in the list.
    GoogleAds::onConsentForm = [&](bool open) { formOpen.push_back(open); };
    consent->statusAfterUpdate = ConsentStatus::Required;
    consent->formAvailable = true;
    // This changes the kind of consent and not whether the step completes: the three loads still
    // follow, but their configuration asks for non-personalised ads.
    consent->answerPersonalized = false;
    StartWith({{"AD_UmpMode", 1}});
    EXPECT_EQ(consent->formShows(), 1);
    EXPECT_EQ(consent->formTexts().agree, "同意する") << "the form speaks the display language";
    EXPECT_EQ(consent->formTexts().refuse, "同意しない");
    EXPECT_EQ(formOpen, (std::vector<bool>{true, false}));
    EXPECT_EQ(ads->Count(AdCall::Load), 3u) << "ads are requested after a refusal";
    ASSERT_TRUE(ads->lastRequestConfiguration());
    EXPECT_TRUE(ads->lastRequestConfiguration()->nonPersonalizedAds);

    consent->answerPersonalized = true;
    // Opens the choices while ads are running. The new choice must reach the request configuration
    // without a second initialisation, and this form adds its own open and close pair to the list.
    google->ShowPrivacyOptionsForm();
    Frames(2);
    EXPECT_EQ(consent->privacyOptionShows(), 1);
    EXPECT_EQ(formOpen, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(consent->Choice(), engine::ads::ConsentChoice::Personalized);
    EXPECT_FALSE(ads->lastRequestConfiguration()->nonPersonalizedAds);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u) << "the running ads are not started again";

    // A launch whose form was closed unanswered has no ads; the privacy choices start them.
    Restart();
    consent->statusAfterUpdate = ConsentStatus::Required;
    consent->formAvailable = true;
    // The status stays Required after the form, which stops the start before the service is
    // initialised.
    consent->answer = ConsentStatus::Required;
    StartWith({{"AD_UmpMode", 1}});
    EXPECT_EQ(ads->Count(AdCall::Initialize), 0u);
    consent->answer = ConsentStatus::Obtained;
    // Now nothing is running yet, so the same call has to do what the launch could not: initialise
    // the service and make the three loads.
    google->ShowPrivacyOptionsForm();
    Frames(4);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u);
    EXPECT_EQ(ads->Count(AdCall::Load), 3u);
}

// The consent step may outlast the 3-second wait: an answer that arrives during it and names another network
// must not leave this launch without ads (only this network was started).
TEST_F(GoogleAdsTest, AnAnswerDuringTheConsentStepKeepsTheStartedNetwork) {
    consent->statusAfterUpdate = ConsentStatus::Required;
    consent->formAvailable = true;
    consent->answer.reset();  // the form stays open
    StartWith({{"AD_UmpMode", 1}});
    // The network is fixed when the start begins, before the form is answered. The later answer
    // therefore changes the selected type but not the network this launch belongs to.
    ASSERT_EQ(RemoteConfigManager::adNetworkStarted, "admob");
    // Sent while the form is still open, and with AnswerRemote because StartWith would fill in the
    // other defaults as well.
    AnswerRemote({{"AD_Type", std::string("orvoads")}, {"AD_RewardEnabled", true}, {"AD_InterEnabled", true},
                  {"AD_InterRate", 2}});
    Frames(2);
    ASSERT_TRUE(consent->Answer(ConsentStatus::Obtained));
    Frames(4);
    // Once the form is answered the start goes on: the mode must not fall to AD_NONE, as it does
    // in AnotherNetworkSelectedLoadsNothing, where the other network was selected from the
    // beginning.
    EXPECT_NE(GoogleAds::adMode, AdMode::AD_NONE);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u);
    EXPECT_TRUE(google->rewardedLoaded());
    EXPECT_EQ(orvo->rewardId, "") << "the second network was never started";
}

// Runs without an engine, so it resets the class-wide state itself.
TEST(GoogleAdsHash, Md5AndDeviceId) {
    engine::ProcessState::ResetAll();
    // Empty input gives the empty text, not the digest that MD5 defines for zero bytes.
    EXPECT_EQ(GoogleAds::getMd5Hash(""), "");
    EXPECT_EQ(GoogleAds::getMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string id = GoogleAds::getDeviceId();
    std::string upper = engine::Md5Hex(engine::ads::DeviceIdentity::DeviceUniqueIdentifier());
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(id, upper);
    // An MD5 digest is 16 bytes, written as two hex digits each.
    EXPECT_EQ(id.size(), 32u);
}

}  // namespace
