/*
 * Checks when the ads start and which network they start with. The tests step the engine in small
 * frames, inject a settings answer at a chosen moment and watch the static flag adStartDone. The
 * outcome is then read from adNetworkStarted, from the two ad objects and from the number of
 * Initialize calls. The last test reloads the real main scene instead, to see that the start
 * survives scene changes.
 */
#include "AdsFixture.h"
#include "run/MainSceneFixture.h"

namespace {

using namespace adstest;
using engine::net::ConfigValues;

class RemoteStart : public AdsFixture {
protected:
    // Runs until `until` seconds; returns the time at which the ads were started (-1: not by then).
    double RunAndTimeStart(double until, double answerAt = -1, ConfigOrigin origin = ConfigOrigin::Remote,
                           ConfigValues values = {}) {
        double startedAt = -1;
        // A negative answerAt counts as already answered, so no answer is ever delivered.
        bool answered = answerAt < 0;
        // Adding up steps of 1/30 can end a hair below a whole second; the margin of 1e-6 keeps
        // that rounding from costing an extra frame.
        while (now() < until - 1e-6) {
            if (!answered && now() >= answerAt - 1e-6) {
                AnswerRemote(values, origin);
                answered = true;
            }
            eng->Step(1.0 / 30);
            // The time is taken after the step, so a start shows up to a frame late: an answer
            // given at 1.2 s is seen at about 1.233 s. The time windows in the cases leave room
            // for this.
            if (startedAt < 0 && RemoteConfigManager::adStartDone) startedAt = now();
        }
        return startedAt;
    }
};

TEST_F(RemoteStart, TheAdsStartOnceTheAnswerIsInOrAfterThreeSeconds) {
    const ConfigValues toOrvo = {{"AD_Type", std::string("orvoads")}};
    struct Case {
        const char* what;
        double answerAt;  // -1: no answer at all (offline)
        ConfigOrigin origin;
        ConfigValues values;
        const char* started;  // the network started; "" none
        double from, to;      // when
        const char* typeAtEnd;
    };
    // Only a remote answer ends the wait early. A cached one at 0.5 s sets the type at once, but
    // the start still comes at 3 s. A remote one at 5 s changes AD_Type to "orvoads" when "admob"
    // is already running. Without AD_Type the type becomes empty, so the start counts as done at 1
    // s with no network.
    const Case cases[] = {
        {"remote at 1.2 s", 1.2, ConfigOrigin::Remote, toOrvo, "orvoads", 1.2, 1.35, "orvoads"},
        {"remote at 5 s", 5.0, ConfigOrigin::Remote, toOrvo, "admob", 3.0, 3.15, "orvoads"},
        {"cached only", 0.5, ConfigOrigin::Cached, toOrvo, "orvoads", 3.0, 3.15, "orvoads"},
        {"a default answer", 0.5, ConfigOrigin::Default, toOrvo, "admob", 3.0, 3.15, "admob"},
        {"offline", -1, ConfigOrigin::Remote, {}, "admob", 3.0, 3.15, "admob"},
        {"remote without AD_Type", 1.0, ConfigOrigin::Remote, {{"AD_InterRate", 3}}, "", 1.0, 1.15, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // adStartDone is static: left true by the previous case, it would be timed as a start on
        // the very first step.
        Restart();
        const double at = RunAndTimeStart(7.0, c.answerAt, c.origin, c.values);
        EXPECT_GE(at, c.from);
        EXPECT_LE(at, c.to);
        EXPECT_EQ(RemoteConfigManager::adNetworkStarted, c.started);
        EXPECT_EQ(rc->AD_Type, c.typeAtEnd);
        EXPECT_EQ(google->started(), std::string(c.started) == "admob");
        EXPECT_EQ(orvo->started(), std::string(c.started) == "orvoads");
        // Exactly one network initialised, or none.
        EXPECT_EQ(ads->Count(AdCall::Initialize), *c.started ? 1u : 0u) << ads->Describe();
    }
}

TEST_F(RemoteStart, TheFetchAsksWithEmptyAttributesAndTheGamesKeys) {
    // No step has run in this test, so the fetch was already made during the fixture's set-up.
    ASSERT_EQ(remote->fetches().size(), 1u);
    EXPECT_TRUE(remote->fetches()[0].user.empty());
    EXPECT_TRUE(remote->fetches()[0].app.empty());
    // The size is pinned: a settings key added to or removed from the request changes this number.
    EXPECT_EQ(remote->fetches()[0].schema.size(), 18u);
    EXPECT_EQ(remote->fetches()[0].schema.at("AD_UmpMode"), engine::net::ConfigKind::Int);
}

TEST_F(RemoteStart, TheWaitEndsWhileTheGameIsPaused) {
    engine::Time::timeScale = 0;  // the wait is for the network, not for the game's clock
    const double at = RunAndTimeStart(4.0);
    EXPECT_GE(at, 3.0);
    EXPECT_LE(at, 3.15);
    EXPECT_TRUE(google->started());
}

TEST_F(RemoteStart, AManagerMadeAgainStartsNoSecondNetwork) {
    RunAndTimeStart(3.5);
    ASSERT_EQ(ads->Count(AdCall::Initialize), 1u);
    // Only the manager object goes; the static record of the started network has to outlive it.
    // The new manager then gets an answer naming the other network and 4 s, longer than the wait,
    // so both triggers for a second start have come.
    engine::GameObject::DestroyImmediate(&rc->gameObject());
    rc = &RemoteConfigManager::EnsureCreated();
    AnswerRemote({{"AD_Type", std::string("orvoads")}});
    RunFor(4.0);
    EXPECT_EQ(ads->Count(AdCall::Initialize), 1u) << ads->Describe();
    EXPECT_FALSE(orvo->started());
    EXPECT_EQ(RemoteConfigManager::adNetworkStarted, "admob");
}

TEST_F(RemoteStart, TheAdvertisingIdentifierIsLoggedBeforeTheStart) {
    RunAndTimeStart(3.5);
    // rfind with position 0 can match only at the start, so this finds the first line with that
    // prefix.
    auto it = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("advertisingId ", 0) == 0; });
    ASSERT_NE(it, log.end()) << Log();
    // "advertisingId <uuid> True " : identifier, tracking flag, empty error text.
    EXPECT_EQ(it->size(), std::string("advertisingId ").size() + 36 + std::string(" True ").size()) << *it;
}

// The real main scene, reloaded while the wait runs: the persistent objects are not made twice and the
// ads start once.
class RemoteStartAcrossScenes : public sdtest::MainSceneFixture {};

TEST_F(RemoteStartAcrossScenes, AReloadDuringTheWaitStartsTheAdsOnce) {
    eng.Run(30);
    eng.LoadScene("MainScene");
    eng.Run(30);
    eng.LoadScene("MainScene");
    eng.Run(60);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<GoogleAds>().size(), 1u);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<OrvoAds>().size(), 1u);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<RemoteConfigManager>().size(), 1u);
    // The count comes from the one AdService of the process, so it adds up starts across the
    // reloads.
    EXPECT_EQ(engine::ads::AdService::Get().initializeCount(), 1);
    EXPECT_EQ(RemoteConfigManager::adNetworkStarted, "admob");
}

}  // namespace
