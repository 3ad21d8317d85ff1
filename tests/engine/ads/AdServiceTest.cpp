/*
 * Drives the ad service with a recorder in place of a network and checks when answers arrive,
 * which are dropped and what the figures count. A request only queues work: listeners run in a
 * later Step of the engine, so the tests ask, step one frame and then compare the event log. The
 * last test covers the identifiers, which are kept in a folder and read back on the next open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdRecorder.h"
#include "engine/ads/AdService.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "support/TempDir.h"

namespace {

using namespace engine::ads;

struct AdServiceTest : ::testing::Test {
    engine::Engine eng;
    AdService* ads = nullptr;
    AdRecorder* rec = nullptr;
    // What the listeners said, in order. Tests compare the whole list, so an extra or repeated
    // answer fails as well as a missing one.
    std::vector<std::string> events;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        // Fetched after the reset, so both pointers belong to the service this test uses.
        ads = &AdService::Get();
        rec = ads->recorder();
        ASSERT_NE(rec, nullptr);
    }
    // The listener keeps its own copy of the tag but refers to the fixture's event list. The tag
    // tells apart loads of the same unit.
    LoadListener Loads(const std::string& tag) {
        return {[this, tag] { events.push_back(tag + " loaded"); },
                [this, tag](const AdError& e) { events.push_back(tag + " failed " + AdErrorName(e.code)); }};
    }
};

// A network answers on its own thread: nothing it says may run inside the call that asked, and every
// answer reaches the game at the start of a frame.
TEST_F(AdServiceTest, AnswersArriveOnTheNextFrameNeverInsideTheCall) {
    ads->Load(AdFormat::Interstitial, "unit", Loads("inter"));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads->IsLoaded(AdFormat::Interstitial, "unit"));
    eng.Step(1.0 / 30);
    EXPECT_EQ(events, std::vector<std::string>{"inter loaded"});
    EXPECT_TRUE(ads->IsLoaded(AdFormat::Interstitial, "unit"));
}

TEST_F(AdServiceTest, InjectedFailuresAndShows) {
    struct Case {
        AdRecorder::LoadOutcome outcome;
        const char* expected;
    };
    const Case cases[] = {{AdRecorder::LoadOutcome::NoFill, "r failed NO_FILL"},
                          {AdRecorder::LoadOutcome::LoadError, "r failed INTERNAL_ERROR"},
                          {AdRecorder::LoadOutcome::Offline, "r failed NETWORK_ERROR"}};
    for (const Case& c : cases) {
        events.clear();
        rec->SetLoadOutcome(c.outcome);
        ads->Load(AdFormat::Rewarded, "r", Loads("r"));
        eng.Step(1.0 / 30);
        EXPECT_EQ(events, std::vector<std::string>{c.expected});
        EXPECT_FALSE(ads->IsLoaded(AdFormat::Rewarded, "r"));
    }
    // Back to a load that succeeds, so that the failure below can come only from showing.
    rec->SetLoadOutcome(AdRecorder::LoadOutcome::Fill);
    rec->SetShowFailure(true);
    ads->Load(AdFormat::Rewarded, "r", Loads("r"));
    eng.Step(1.0 / 30);
    // Drops the "r loaded" entry, leaving only what the show reports.
    events.clear();
    ShowListener show;
    show.failed = [this](const AdError& e) { events.push_back(std::string("show failed ") + AdErrorName(e.code)); };
    // Also recorded so that a failed show which reported closing as well would add a second event
    // and fail the comparison.
    show.closed = [this](ShowCompletion) { events.push_back("closed"); };
    ads->Show(AdFormat::Rewarded, "r", show);
    eng.Step(1.0 / 30);
    EXPECT_EQ(events, std::vector<std::string>{"show failed SHOW_FAILURE"});
    EXPECT_EQ(ads->figures().showFailures, 1);
    EXPECT_EQ(ads->figures().rewardedCompleted, 0);
}

TEST_F(AdServiceTest, AReplacedOrDestroyedLoadSaysNothing) {
    // Pending holds the load unanswered until FinishLoad, which lets the test place other calls
    // between answer and delivery.
    rec->SetLoadOutcome(AdRecorder::LoadOutcome::Pending);
    ads->Load(AdFormat::Interstitial, "unit", Loads("first"));
    rec->FinishLoad(AdFormat::Interstitial, "unit");  // answered, but not yet delivered...
    ads->Load(AdFormat::Interstitial, "unit", Loads("second"));  // ...when a new load replaces it
    eng.Step(1.0 / 30);
    // The first answer was dropped with its load and the second load is still pending, so there is
    // no event and nothing is loaded.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads->IsLoaded(AdFormat::Interstitial, "unit"));
    rec->FinishLoad(AdFormat::Interstitial, "unit");
    // Destroying comes after the second load's answer but before the frame that would deliver it,
    // so that answer is dropped too.
    ads->Destroy(AdFormat::Interstitial, "unit");
    eng.Step(1.0 / 30);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdServiceTest, FiguresCountWhatThePlayerSaw) {
    // Empty listeners: the figures must count without anyone listening.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) ads->Load(f, "u", {});
    eng.Step(1.0 / 30);
    rec->SetShowOutcome(AdRecorder::ShowOutcome::Skip);
    ads->Show(AdFormat::Banner, "u", {});
    ads->Show(AdFormat::Interstitial, "u", {});
    ads->Show(AdFormat::Rewarded, "u", {});
    eng.Step(1.0 / 30);
    EXPECT_TRUE(ads->figures().bannerShown);
    // A skipped interstitial still counts as shown, while a skipped rewarded ad does not count as
    // completed.
    EXPECT_EQ(ads->figures().interstitialsShown, 1);
    EXPECT_EQ(ads->figures().rewardedCompleted, 0);  // skipped
    // A fresh rewarded ad, this time watched to the end, moves the count from 0 to 1.
    ads->Load(AdFormat::Rewarded, "u", {});
    eng.Step(1.0 / 30);
    rec->SetShowOutcome(AdRecorder::ShowOutcome::Complete);
    ads->Show(AdFormat::Rewarded, "u", {});
    eng.Step(1.0 / 30);
    EXPECT_EQ(ads->figures().rewardedCompleted, 1);
}

TEST(DeviceIdentityTest, RandomIdentifiersKeptInTheDataFolder) {
    engine::ProcessState::ResetAll();
    TempDir dir;
    DeviceIdentity::Open(dir.path());
    const std::string ad = DeviceIdentity::AdvertisingIdentifier();
    const std::string device = DeviceIdentity::DeviceUniqueIdentifier();
    EXPECT_EQ(ad.size(), 36u);
    // In the 8-4-4-4-12 layout, 32 digits and 4 hyphens make 36 characters, and index 14 starts
    // the third group, where the version digit stands.
    EXPECT_EQ(ad[14], '4');  // a version-4 (random) UUID
    EXPECT_EQ(device.size(), 32u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / DeviceIdentity::kFileName));
    // Opening the same folder again must read the stored values instead of making new ones.
    DeviceIdentity::Open(dir.path());  // the next start
    EXPECT_EQ(DeviceIdentity::AdvertisingIdentifier(), ad);
    EXPECT_EQ(DeviceIdentity::DeviceUniqueIdentifier(), device);
    TempDir other;
    // An empty folder gives new values, which shows that the earlier ones came from the file and
    // not from memory left in the process.
    DeviceIdentity::Open(other.path());  // another device
    EXPECT_NE(DeviceIdentity::AdvertisingIdentifier(), ad);
    EXPECT_NE(DeviceIdentity::DeviceUniqueIdentifier(), device);
}

}  // namespace
