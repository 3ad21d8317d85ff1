/*
 * Checks the second ad network's controller, OrvoAds, against the same recorders: privacy
 * metadata, start, banner loop, shows and retries. StartOrvo selects this network and runs the
 * start; the tests then move time on with Frames or RunFor, since the banner and the retries work
 * in steps of about a second. The log lines are compared word for word, so changing a message in
 * the controller breaks tests here.
 */
#include "AdsFixture.h"
#include "BuildSettings.h"

namespace {

using namespace adstest;
using engine::ads::ShowCompletion;
using Row = std::tuple<std::string, std::string, std::string>;

class OrvoAdsTest : public AdsFixture {
protected:
    // Restart leaves these alone; a test that loops over cases has to zero them itself.
    int closes = 0, rewards = 0, rewardCloses = 0;
    void StartOrvo(engine::net::ConfigValues values = {}) {
        // Written last, so it wins over any network named in the caller's values, and StartWith
        // then lets it replace its own default.
        values["AD_Type"] = std::string("orvoads");
        StartWith(std::move(values));
    }
    void ShowReward() {
        orvo->ShowReward([this] { ++rewards; }, [this] { ++rewardCloses; });
    }
    // The metadata rows written before and after the initialisation call.
    std::pair<std::vector<Row>, std::vector<Row>> MetadataAroundInit() const {
        std::pair<std::vector<Row>, std::vector<Row>> out;
        // Flipped by the initialisation entry, which splits the recorder's log in two; without
        // such an entry every row lands in the first half.
        bool afterInit = false;
        for (const auto& e : ads->log()) {
            if (e.call == AdCall::Initialize) afterInit = true;
            if (e.call != AdCall::SetMetaData) continue;
            // The recorder joins category and key with a slash: "privacy/mode" with the detail
            // "mixed" becomes the row privacy, mode, mixed.
            const auto slash = e.unit.find('/');
            (afterInit ? out.second : out.first).emplace_back(e.unit.substr(0, slash), e.unit.substr(slash + 1), e.detail);
        }
        return out;
    }
};

// The same rows must be written on both sides of the initialisation. The consent row appears only
// while tracking is off, and switching the child policy off removes all rows, not just that one.
TEST_F(OrvoAdsTest, PrivacyMetadataBeforeAndAfterInitialisation) {
    const std::vector<Row> always = {{"privacy", "mode", "mixed"}, {"user", "nonbehavioral", "true"}};
    std::vector<Row> untracked = always;
    untracked.emplace_back("gdpr", "consent", "false");
    struct Case {
        const char* what;
        engine::net::ConfigValues values;
        std::vector<Row> rows;  // written before the initialisation, and again once it is done
    };
    const Case cases[] = {
        {"child policy on, tracking off", {{"AD_SetChildPolicy", true}, {"AD_Track", false}}, untracked},
        {"child policy on, tracking on", {{"AD_SetChildPolicy", true}, {"AD_Track", true}}, always},
        {"child policy not in the answer (stays on)", {}, untracked},
        {"child policy off", {{"AD_SetChildPolicy", false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartOrvo(c.values);
        // Gives the initialisation time to be answered, since the second set of rows is written
        // only after that.
        RunFor(1);
        auto [before, after] = MetadataAroundInit();
        EXPECT_EQ(before, c.rows);
        EXPECT_EQ(after, c.rows) << ads->Describe();
        // With the policy off the second pass must not have run at all, so its closing line is
        // absent.
        EXPECT_EQ(Logged("***MYLOG= OrvoAds: setMetaData2 End"), c.rows.empty() ? 0u : 1u);
    }
}

// Fixes the exact order of the start's log lines. They must stand next to each other in the log,
// so a message added in between fails the test as well.
TEST_F(OrvoAdsTest, StartLogsAndSettings) {
    StartOrvo({{"AD_TestMode", true}});
    const std::vector<std::string> expected = {
        "***MYLOG= OrvoAds: SetChildPolicy1 Call",  "***MYLOG= OrvoAds: setMetaData1 Start",
        "***MYLOG= OrvoAds: setMetaData1 End",      "***MYLOG= OrvoAds: SetChildPolicy1 Called",
        "***MYLOG= OrvoAds: Initialize Call False", "***MYLOG= OrvoAds: Initialize Called False",
        "***MYLOG= OrvoAds: SetChildPolicy2 Call",  "***MYLOG= OrvoAds: SetChildPolicy2 In",
        "***MYLOG= OrvoAds: SetChildPolicy2 Called", "***MYLOG= OrvoAds: showBanner Call",
        "***MYLOG= OrvoAds: showBanner In ",        "***MYLOG= OrvoAds: showBanner Called",
    };
    const size_t first = IndexOf(expected[0]);
    // Keeps the slice below inside the log: if the first line is missing, IndexOf gives log.size()
    // and the test stops here, before any iterator runs past the end.
    ASSERT_LT(first + expected.size(), log.size() + 1) << Log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + first, log.begin() + first + expected.size()), expected) << Log();
    EXPECT_EQ(Logged("*** Init Success"), 1u);
    EXPECT_EQ(Logged("*** Load Success: Interstitial_Android"), 1u);
    EXPECT_EQ(Logged("*** Load Success: Rewarded_Android"), 1u);
    EXPECT_TRUE(orvo->testMode);
    EXPECT_EQ(orvo->gameId, buildsettings::kOrvoGameId);
    EXPECT_EQ(ads->lastInit()->appId, buildsettings::kOrvoGameId);
    EXPECT_TRUE(ads->lastInit()->testMode);
    EXPECT_EQ(orvo->bannerId, "Banner_Android");
    EXPECT_EQ(orvo->rewardId, "Rewarded_Android");
    EXPECT_EQ(orvo->interId, "Interstitial_Android");
    RunFor(2);  // the banner waits for the initialisation, loads, and is shown at its next check
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: isInitialized True"), 1u);
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: isLoaded True"), 1u);
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: Show"), 1u);
}

// Even a direct StartAd must do nothing while the other network is selected. The one interstitial
// load belongs to that network, as its unit shows.
TEST_F(OrvoAdsTest, TheFirstNetworkSelectedStartsNothing) {
    StartWith({});  // admob
    orvo->StartAd();
    RunFor(1);
    EXPECT_FALSE(orvo->started());
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 1u);
    EXPECT_NE(ads->Last(AdCall::Load, AdFormat::Interstitial)->unit, "Interstitial_Android");
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: Initialize Call False"), 0u);
}

// Exactly one action runs for each show. Unlike in GoogleAds, a completed ad gives only the reward
// and no close; any other ending, including an unknown one, counts as a close.
TEST_F(OrvoAdsTest, ShowCompletionRunsOneActionAndLoadsTheNext) {
    struct Case {
        const char* what;
        ShowCompletion how;
        int rewards, closes;
    };
    const Case cases[] = {{"completed", ShowCompletion::Completed, 1, 0},
                          {"skipped", ShowCompletion::Skipped, 0, 1},
                          {"unknown", ShowCompletion::Unknown, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        rewards = rewardCloses = 0;
        // Holds the ad on screen so that the test can choose how it ends.
        ads->SetShowOutcome(AdRecorder::ShowOutcome::Pending);
        StartOrvo();
        const size_t loads = ads->Count(AdCall::Load, AdFormat::Rewarded);
        ShowReward();
        Frames(2);
        EXPECT_EQ(Logged("OnOrvoAdsShowStart: Rewarded_Android"), 1u);
        ASSERT_TRUE(ads->FinishShow(c.how));
        Frames(2);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(rewardCloses, c.closes);
        EXPECT_EQ(Logged(std::string("OnOrvoAdsShowComplete: [") + engine::ads::ShowCompletionName(c.how) +
                         "]: Rewarded_Android"),
                  1u);
        EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Rewarded), loads + 1);
        // A second completion (a stale event) runs nothing more.
        orvo->OnOrvoAdsShowComplete("Rewarded_Android", c.how);
        // Still one in total: the repeated event above found no action left to run.
        EXPECT_EQ(rewards + rewardCloses, 1);
    }
}

// The close action waits for the end of the show, and the second load is the replacement for the
// used ad.
TEST_F(OrvoAdsTest, InterstitialCloseActionOnCompletion) {
    ads->SetShowOutcome(AdRecorder::ShowOutcome::Pending);
    StartOrvo();
    orvo->ShowInter([this] { ++closes; });
    Frames(2);
    EXPECT_EQ(closes, 0);
    ads->FinishShow(ShowCompletion::Skipped);  // any state closes it
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 2u);
}

// The run's home button leaves through the interstitial's close action: an interstitial that cannot be
// shown must still run it, or the player never leaves the run.
TEST_F(OrvoAdsTest, AShowFailureStillLeavesTheRunAndPaysNoReward) {
    // Both loads are left unanswered from the start, so each show below fails as not ready.
    ads->SetLoadOutcome(AdFormat::Interstitial, AdRecorder::LoadOutcome::Pending);
    ads->SetLoadOutcome(AdFormat::Rewarded, AdRecorder::LoadOutcome::Pending);
    StartOrvo();
    orvo->ShowInter([this] { ++closes; });
    ShowReward();
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards + rewardCloses, 0);
    // One failure for the interstitial and one for the rewarded ad; only the interstitial's ran an
    // action.
    EXPECT_EQ(Logged("OnOrvoAdsShowFailure: [NOT_READY]: No ad is loaded."), 2u) << Log();
    // The placements are asked for again.
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 2u);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Rewarded), 2u);
}

// The banner loop gives a load that never succeeds about a minute, then shows anyway. Counted from
// the load request, nothing is shown at 60.5 seconds, and by 63 seconds there is exactly one show,
// made no earlier than 61 seconds in.
TEST_F(OrvoAdsTest, ABannerWithoutAFillIsShownAfterAboutAMinute) {
    ads->SetLoadOutcome(AdFormat::Banner, AdRecorder::LoadOutcome::NoFill);
    StartOrvo();
    RunFor(1);
    const auto* load = ads->Last(AdCall::Load, AdFormat::Banner);
    ASSERT_NE(load, nullptr);
    const double loadedAt = load->realTime;
    RunUntil(loadedAt + 60.5);
    EXPECT_EQ(ads->Count(AdCall::Show, AdFormat::Banner), 0u);
    RunUntil(loadedAt + 63);
    ASSERT_EQ(ads->Count(AdCall::Show, AdFormat::Banner), 1u);
    EXPECT_GE(ads->Last(AdCall::Show, AdFormat::Banner)->realTime - loadedAt, 61.0);
    EXPECT_EQ(Logged("***MYLOG= OrvoAds : isLoadedLoop 61"), 1u);
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: isLoaded False"), 1u);
    EXPECT_FALSE(engine::ads::AdService::Get().figures().bannerShown);  // nothing to show
}

// While offline the banner loop reports the missing connection about once a second, hence at least
// two lines in 2.5 seconds, and no load is repeated.
TEST_F(OrvoAdsTest, OfflineTheBannerLoopSaysSoAndLoadsAreRetried) {
    ads->SetLoadOutcome(AdRecorder::LoadOutcome::Offline);
    engine::net::Reachability::Force(NetworkReachability::NotReachable);
    StartOrvo();
    RunFor(2.5);
    EXPECT_GE(Logged("***MYLOG= OrvoAds : NetworkReachability.NotReachable"), 2u);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 1u);
    ads->SetLoadOutcome(AdRecorder::LoadOutcome::Fill);
    engine::net::Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Just over a second, enough for one retry check; each format then has its failed request and
    // one repeat.
    RunFor(1.1);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Interstitial), 2u);
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Rewarded), 2u);
    EXPECT_EQ(Logged("Load Failed: [NETWORK_ERROR:Interstitial_Android] Network error: the device is offline."), 1u);
}

// The second call must add neither an initialisation nor another banner loop.
TEST_F(OrvoAdsTest, AStartAskedTwiceStartsOnce) {
    StartOrvo();
    orvo->StartAd();
    RunFor(1);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u);
    EXPECT_EQ(Logged("***MYLOG= OrvoAds: showBanner In "), 1u);
}

TEST_F(OrvoAdsTest, AnInitialisationFailureIsLoggedAndTheBannerWaits) {
    // Holds back the answer, so that the test can deliver a failure in its place.
    ads->HoldInitialization(true);
    StartOrvo();
    ads->CompleteInitialization(engine::ads::AdError{engine::ads::AdErrorCode::InternalError, "no service"});
    RunFor(2);
    EXPECT_EQ(Logged("*** Init Failed: [INTERNAL_ERROR]: no service"), 1u);
    // The banner is requested only after a successful initialisation, so two seconds later there
    // is still no load.
    EXPECT_EQ(ads->Count(AdCall::Load, AdFormat::Banner), 0u);
}

}  // namespace
