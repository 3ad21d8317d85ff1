/*
 * Runs an ad network through the shared AdService, addressing its ads by placement id. StartAd
 * fills the ids, sends privacy metadata if asked to, initialises and preloads; the listener
 * callbacks then drive the rest. A show stores the caller's actions in handler fields, and its
 * completion or failure runs or drops them and loads the placement again. A failed load goes
 * through RetryLoad, which waits for a connection. An empty placement id doubles as the sign that
 * StartAd has not got that far, and the banner and the second metadata pass wait in their own
 * sequences for initialisation.
 */
#include "ads/OrvoAds.h"

#include "BuildSettings.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdService.h"
#include "engine/core/Core.h"
#include "engine/net/Reachability.h"

using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AdService;

namespace {
void Log(const std::string& s) { engine::Debug::Log(s); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
const RemoteConfigManager* Settings() { return RemoteConfigManager::instance(); }

// The field is emptied before the call because the action may start another show and store a new
// handler in it; clearing it afterwards would wipe that one out.
void RunOnce(std::function<void()>& handler) {
    if (!handler) return;
    auto h = std::move(handler);
    handler = nullptr;
    h();
}
}  // namespace

OrvoAds& OrvoAds::EnsureCreated() {
    if (OrvoAds* o = Instance()) return *o;
    auto* o = engine::GameObject::Create("OrvoAdsObject")->AddComponent<OrvoAds>();
    // While the engine is building, claiming the instance here lets a second call in the same
    // build find it before Awake has run.
    if (engine::Engine::Current().building()) ClaimInstance(o, true);
    return *o;
}

void OrvoAds::Awake() { ClaimInstance(this, true); }

bool OrvoAds::IsInitialized() const { return AdService::Get().IsInitialized(); }

void OrvoAds::StartAd() {
    const RemoteConfigManager* rc = Settings();
    // This check comes before the flag is set, so a call made while another network is selected
    // does not use up the single start.
    if (!rc || rc->AD_Type != RemoteConfigManager::AD_Type_orvoads) return;
    // Started once: a second start would initialise again and run a second banner sequence.
    if (started_) return;
    started_ = true;
    // The setting can only switch test mode on; a testMode already set stays on without it.
    if (rc->AD_TestMode) testMode = true;
    gameId = buildsettings::kOrvoGameId;
    bannerId = "Banner_Android";
    rewardId = "Rewarded_Android";
    interId = "Interstitial_Android";
    if (rc->AD_SetChildPolicy) {
        Log("***MYLOG= OrvoAds: SetChildPolicy1 Call");
        // The metadata goes out before Initialize so the network starts with it, and SecondPrivacy
        // sends it again once initialisation is done.
        SetMetaData();
        Log("***MYLOG= OrvoAds: SetChildPolicy1 Called");
    }
    Log(std::string("***MYLOG= OrvoAds: Initialize Call ") + TrueFalse(IsInitialized()));
    // Initialisation may be answered after this component is gone, so the callback tests the Ref
    // first.
    engine::Ref<OrvoAds> self(this);
    AdService::Get().Initialize({RemoteConfigManager::AD_Type_orvoads, gameId, testMode},
                                [self](std::optional<AdError> error) {
                                    if (!self) return;
                                    if (error) self->OnInitializationFailed(error->code, error->message);
                                    else self->OnInitializationComplete();
                                });
    Log(std::string("***MYLOG= OrvoAds: Initialize Called ") + TrueFalse(IsInitialized()));
    if (rc->AD_SetChildPolicy) {
        Log("***MYLOG= OrvoAds: SetChildPolicy2 Call");
        StartSequence(SecondPrivacy());
        Log("***MYLOG= OrvoAds: SetChildPolicy2 Called");
    }
    // Nothing waits for the initialisation answer here: the banner sequence polls for it, while an
    // interstitial or rewarded load that fails too early is picked up by the retry.
    PreRequest();
}

void OrvoAds::SetMetaData() {
    const RemoteConfigManager* rc = Settings();
    AdService& ads = AdService::Get();
    Log("***MYLOG= OrvoAds: setMetaData1 Start");
    ads.SetMetaData("privacy", "mode", "mixed");
    ads.SetMetaData("user", "nonbehavioral", "true");
    // Refusal is sent when tracking is off or the settings are absent. With tracking on, no
    // consent value is sent at all, rather than a true.
    if (!rc || !rc->AD_Track) ads.SetMetaData("gdpr", "consent", "false");
    Log("***MYLOG= OrvoAds: setMetaData1 End");
}

// Real-time waits here and below: the network does not stop while the game is paused.
engine::Sequence OrvoAds::SecondPrivacy() {
    Log("***MYLOG= OrvoAds: SetChildPolicy2 In");
    while (!IsInitialized()) co_await engine::WaitRealtime(0.5f);
    Log("***MYLOG= OrvoAds: setMetaData2 Start");
    SetMetaData();
    Log("***MYLOG= OrvoAds: setMetaData2 End");
}

void OrvoAds::PreRequest() {
    RequestInterstitial();
    if (const RemoteConfigManager* rc = Settings(); rc && rc->AD_BannerEnabled) {
        Log("***MYLOG= OrvoAds: showBanner Call");
        StartSequence(ShowBanner());
        Log("***MYLOG= OrvoAds: showBanner Called");
    }
    LoadRewarded();
}

// Serves the interstitial and rewarded placements only: an id other than interId is loaded as
// rewarded, and the banner has its own load in ShowBanner.
void OrvoAds::Load(const std::string& placementId) {
    engine::Ref<OrvoAds> self(this);
    engine::ads::LoadListener l;
    // The id is captured by value because the listener runs after the caller's reference may have
    // ended.
    l.loaded = [self, placementId] {
        if (self) self->OnOrvoAdsAdLoaded(placementId);
    };
    l.failed = [self, placementId](const AdError& e) {
        if (self) self->OnOrvoAdsFailedToLoad(placementId, e.code, e.message);
    };
    AdService::Get().Load(placementId == interId ? AdFormat::Interstitial : AdFormat::Rewarded, placementId, std::move(l));
}

void OrvoAds::RequestInterstitial() {
    const RemoteConfigManager* rc = Settings();
    // The remote switch is read on each request, so retries and reloads stop once interstitials
    // are disabled.
    if (rc && rc->AD_InterEnabled) Load(interId);
}

void OrvoAds::LoadRewarded() {
    const RemoteConfigManager* rc = Settings();
    if (rc && rc->AD_RewardEnabled) Load(rewardId);
}

// Waits for initialisation, loads the banner once, then checks every second until it is loaded or
// the checks run out. The load has no listener, so polling is the only way this sequence learns
// the result.
engine::Sequence OrvoAds::ShowBanner() {
    AdService& ads = AdService::Get();
    auto loaded = [this] { return AdService::Get().IsLoaded(AdFormat::Banner, bannerId); };
    Log("***MYLOG= OrvoAds: showBanner In ");
    while (!IsInitialized()) co_await engine::WaitRealtime(0.5f);
    Log(std::string("***MYLOG= OrvoAds: isInitialized ") + "True");
    engine::ads::LoadOptions options;
    options.bannerPosition = engine::ads::BannerPosition::Bottom;  // the network's bottom centre
    Log(std::string("***MYLOG= OrvoAds: Load Call ") + TrueFalse(loaded()));
    ads.Load(AdFormat::Banner, bannerId, {}, options);
    Log(std::string("***MYLOG= OrvoAds: Load Called ") + TrueFalse(loaded()));
    int counter = 0;
    while (true) {
        if (loaded()) {
            Log(std::string("***MYLOG= OrvoAds: isLoaded ") + TrueFalse(loaded()));
            AdService::Get().Show(AdFormat::Banner, bannerId, {});
            Log("***MYLOG= OrvoAds: Show");
            co_return;
        }
        Log("***MYLOG= OrvoAds : isLoadedLoop " + std::to_string(counter));
        co_await engine::WaitRealtime(1.0f);
        // A lost connection is only logged; it neither ends the wait nor extends it.
        if (engine::net::Reachability::Current() == engine::net::NetworkReachability::NotReachable)
            Log("***MYLOG= OrvoAds : NetworkReachability.NotReachable");
        // The counter is tested before it is raised, so the limit of 60 is first exceeded at 61,
        // on the 62nd pass and after about 62 seconds of waiting.
        if (counter > kBannerChecks) {
            Log(std::string("***MYLOG= OrvoAds: isLoaded ") + TrueFalse(loaded()));
            AdService::Get().Show(AdFormat::Banner, bannerId, {});
            Log("***MYLOG= OrvoAds: Show");
            co_return;
        }
        ++counter;
    }
}

// Does not check whether the placement is loaded; an ad that cannot be shown comes back through
// the failed listener, which settles the stored handlers.
void OrvoAds::Show(const std::string& placementId) {
    engine::Ref<OrvoAds> self(this);
    engine::ads::ShowListener l;
    l.opened = [self, placementId] {
        if (self) self->OnOrvoAdsShowStart(placementId);
    };
    l.clicked = [self, placementId] {
        if (self) self->OnOrvoAdsShowClick(placementId);
    };
    l.closed = [self, placementId](engine::ads::ShowCompletion c) {
        if (self) self->OnOrvoAdsShowComplete(placementId, c);
    };
    l.failed = [self, placementId](const AdError& e) {
        if (self) self->OnOrvoAdsShowFailure(placementId, e.code, e.message);
    };
    AdService::Get().Show(placementId == interId ? AdFormat::Interstitial : AdFormat::Rewarded, placementId, std::move(l));
}

void OrvoAds::ShowInter(std::function<void()> handler) {
    // Stored before anything else, so both the early exit and the later callbacks find it in the
    // field.
    intersticialHandler = std::move(handler);
    if (interId.empty()) {
        // Never started (another network, or no answer yet): there is no ad to wait for.
        Log(std::string("OnOrvoAdsShowFailure: [") + engine::ads::AdErrorName(engine::ads::AdErrorCode::NotInitialized) +
            "]: not started");
        RunOnce(intersticialHandler);
        return;
    }
    Show(interId);
}

void OrvoAds::ShowReward(std::function<void()> handler, std::function<void()> closeHandler) {
    rewardedHandler = std::move(handler);
    rewardClosedHandler = std::move(closeHandler);
    if (rewardId.empty()) {
        Log(std::string("OnOrvoAdsShowFailure: [") + engine::ads::AdErrorName(engine::ads::AdErrorCode::NotInitialized) +
            "]: not started");
        // No ad means no reward: both actions are dropped without running, whereas ShowInter runs
        // its action in the same case.
        rewardedHandler = nullptr;
        rewardClosedHandler = nullptr;
        return;
    }
    Show(rewardId);
}

void OrvoAds::OnInitializationComplete() { Log("*** Init Success"); }

void OrvoAds::OnInitializationFailed(engine::ads::AdErrorCode error, const std::string& message) {
    Log(std::string("*** Init Failed: [") + engine::ads::AdErrorName(error) + "]: " + message);
}

void OrvoAds::OnOrvoAdsAdLoaded(const std::string& placementId) { Log("*** Load Success: " + placementId); }

void OrvoAds::OnOrvoAdsFailedToLoad(const std::string& placementId, engine::ads::AdErrorCode error,
                                    const std::string& message) {
    Log(std::string("Load Failed: [") + engine::ads::AdErrorName(error) + ":" + placementId + "] " + message);
    // Only the two placements that RetryLoad can reload are retried. It keeps its own copy of the
    // id.
    if (placementId == rewardId || placementId == interId) StartSequence(RetryLoad(placementId));
}

// The caller of the interstitial waits for its close action (leaving the run goes on there): an ad that
// cannot be shown must run it too, or the player is left on the run's end screen for good. The used-up
// placement is loaded again so the next show can succeed. A rewarded ad that failed pays nothing.
void OrvoAds::OnOrvoAdsShowFailure(const std::string& placementId, engine::ads::AdErrorCode error,
                                   const std::string& message) {
    Log(std::string("OnOrvoAdsShowFailure: [") + engine::ads::AdErrorName(error) + "]: " + message);
    if (placementId == interId) {
        RunOnce(intersticialHandler);
        RequestInterstitial();
    } else if (placementId == rewardId) {
        rewardedHandler = nullptr;
        rewardClosedHandler = nullptr;
        LoadRewarded();
    }
}

void OrvoAds::OnOrvoAdsShowStart(const std::string& placementId) { Log("OnOrvoAdsShowStart: " + placementId); }

void OrvoAds::OnOrvoAdsShowClick(const std::string& placementId) { Log("OnOrvoAdsShowClick: " + placementId); }

// A rewarded ad watched to the end runs only the reward action, and one ended any other way only
// the close action. An interstitial runs its action whatever the state, since its caller just
// waits to go on.
void OrvoAds::OnOrvoAdsShowComplete(const std::string& placementId, engine::ads::ShowCompletion state) {
    Log(std::string("OnOrvoAdsShowComplete: [") + engine::ads::ShowCompletionName(state) + "]: " + placementId);
    const bool rewarded = placementId == rewardId;
    if (state == engine::ads::ShowCompletion::Completed) {
        if (rewarded) RunOnce(rewardedHandler);
    } else if (rewarded) {
        RunOnce(rewardClosedHandler);
    }
    if (placementId == interId) {
        RunOnce(intersticialHandler);
        // The placement is used up by the show, so the next ad is requested after the action has
        // run.
        RequestInterstitial();
    }
    if (rewarded) LoadRewarded();
}

// The id is taken by value because the sequence outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Sequence OrvoAds::RetryLoad(std::string placementId) {
    // Five checks a second apart, then it gives up. A reload that fails again starts a new
    // sequence through OnOrvoAdsFailedToLoad, so the limit counts only time without a connection.
    for (int i = 0; i < kRetryChecks; ++i) {
        co_await engine::WaitRealtime(1.0f);
        if (engine::net::Reachability::Current() != engine::net::NetworkReachability::NotReachable) {
            if (placementId == interId) RequestInterstitial();
            else LoadRewarded();
            co_return;
        }
    }
}
