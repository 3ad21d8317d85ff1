/*
 * Takes the remote settings into the manager's fields and then starts the ad network they name.
 * Awake subscribes and asks for the fetch, and each cached or remote answer passes through
 * ApplyRemoteSettings. Start runs a wait that ends at the first remote answer or when its steps
 * run out, and StartAdNetwork then picks a controller by AD_Type. The record of that start is
 * static, so it outlives the object and a manager made again cannot repeat it.
 */
#include "ads/RemoteConfigManager.h"

#include <string>

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

std::string RemoteConfigManager::adNetworkStarted;
bool RemoteConfigManager::adStartDone = false;

namespace {
// The constant exists only so that the registration runs during static initialisation.
const bool registered = engine::ProcessState::Register("RemoteConfigManager", &RemoteConfigManager::ResetClassState);
}  // namespace

void RemoteConfigManager::ResetClassState() {
    adNetworkStarted.clear();
    adStartDone = false;
}

// The prefix must be the one ApplyRemoteSettings reads with, or the declared keys and the keys
// looked up no longer match.
engine::net::ConfigSchema RemoteConfigManager::Schema(const std::string& prefix) {
    using K = engine::net::ConfigKind;
    engine::net::ConfigSchema s;
    for (const char* key : {"AD_BannerEnabled", "AD_RewardEnabled", "AD_InterEnabled", "AD_AgeControl", "AD_RateControl",
                            "AD_TestMode", "AD_Track", "AD_SetChildPolicy", "DEBUG_PanelOn",
                            "RUN_ContinueOn", "RUN_PowerUpsOn",
                            "RUN_MissionsOn", "RUN_PerksOn"})
        s[prefix + key] = K::Bool;
    for (const char* key : {"AD_InterRate", "AD_BannerSize", "AD_UmpMode"}) s[prefix + key] = K::Int;
    for (const char* key : {"AD_Type", "AD_TestDeviceID"}) s[prefix + key] = K::Text;
    return s;
}

RemoteConfigManager& RemoteConfigManager::EnsureCreated() {
    if (RemoteConfigManager* m = Instance()) return *m;
    auto* g = engine::GameObject::Create("RemoteConfigManagerObject");
    auto* m = g->AddComponent<RemoteConfigManager>();
    if (engine::Engine::Current().building()) ClaimInstance(m, true);  // reachable before the build ends
    return *m;
}

void RemoteConfigManager::Awake() {
    pre.clear();
    // An instance whose claim is refused leaves before subscribing, so its subscription_ stays 0
    // and OnDestroy has nothing to undo.
    if (!ClaimInstance(this, true)) return;
    auto& service = engine::net::RemoteConfigService::Get();
    if (subscription_ == 0) {
        // Listener and schema are in place before the fetch is asked for, so an early answer is
        // neither missed nor left without its key types. The lambda holds this, which is why
        // OnDestroy must unsubscribe.
        subscription_ = service.Subscribe([this](const ConfigResponse& r) { ApplyRemoteSettings(r); });
        service.SetSchema(Schema(pre));
        service.FetchConfigs({}, {});
    }
}

void RemoteConfigManager::Start() {
    if (Instance() != this) return;
    StartSequence(WaitIsRemoted());
}

void RemoteConfigManager::OnDestroy() {
    // At shutdown the engine or the service may be gone before this object, so both are looked up
    // before use.
    if (subscription_ != 0 && engine::Engine::HasCurrent())
        if (auto* service = engine::Engine::Current().FindService<engine::net::RemoteConfigService>())
            service->Unsubscribe(subscription_);
    subscription_ = 0;
    ReleaseInstance(this);
}

void RemoteConfigManager::ApplyRemoteSettings(const ConfigResponse& r) {
    // An answer of default origin is dropped: reading it would replace the built-in values with
    // the fallbacks below.
    if (r.origin != ConfigOrigin::Cached && r.origin != ConfigOrigin::Remote) return;
    // For the keys read without HasKey, a missing one does not keep the built-in value: without
    // AD_BannerEnabled the banner goes from true to false, and without AD_Type no network matches.
    AD_BannerEnabled = r.GetBool(pre + "AD_BannerEnabled", false);
    AD_RewardEnabled = r.GetBool(pre + "AD_RewardEnabled", false);
    AD_InterEnabled = r.GetBool(pre + "AD_InterEnabled", false);
    AD_InterRate = r.GetInt(pre + "AD_InterRate", 0);
    // "One press in N" has no meaning for a negative N: refused, the rate reads as missing (no interstitial).
    if (AD_InterRate < 0) {
        engine::Debug::LogWarning("Remote settings: AD_InterRate " + std::to_string(AD_InterRate) + " refused");
        AD_InterRate = 0;
    }
    AD_Type = r.GetString(pre + "AD_Type", "");
    AD_BannerSize = r.GetInt(pre + "AD_BannerSize", 0);
    AD_AgeControl = r.GetBool(pre + "AD_AgeControl", false);
    AD_RateControl = r.GetBool(pre + "AD_RateControl", false);
    AD_TestDeviceID = r.GetString(pre + "AD_TestDeviceID", "");
    AD_TestMode = r.GetBool(pre + "AD_TestMode", false);
    AD_Track = r.GetBool(pre + "AD_Track", false);
    AD_UmpMode = r.GetInt(pre + "AD_UmpMode", 0);
    // From here on a missing key keeps the current value, which may come from an earlier answer.
    if (r.HasKey(pre + "AD_SetChildPolicy")) AD_SetChildPolicy = r.GetBool(pre + "AD_SetChildPolicy", false);
    if (r.HasKey(pre + "DEBUG_PanelOn")) DEBUG_PanelOn = r.GetBool(pre + "DEBUG_PanelOn", false);
    if (r.HasKey(pre + "RUN_ContinueOn")) RUN_ContinueOn = r.GetBool(pre + "RUN_ContinueOn", true);
    if (r.HasKey(pre + "RUN_PowerUpsOn")) RUN_PowerUpsOn = r.GetBool(pre + "RUN_PowerUpsOn", true);
    if (r.HasKey(pre + "RUN_MissionsOn")) RUN_MissionsOn = r.GetBool(pre + "RUN_MissionsOn", true);
    if (r.HasKey(pre + "RUN_PerksOn")) RUN_PerksOn = r.GetBool(pre + "RUN_PerksOn", true);
    // A cached answer fills the fields but does not end the wait; a remote one does both.
    if (r.origin == ConfigOrigin::Remote) isRemoted = true;
}

engine::Sequence RemoteConfigManager::WaitIsRemoted() {
    // Real time: the wait is for the network, and must end even when the game's time stands still.
    for (int i = 0; i < kWaitSteps; ++i) {
        // Checked before each pause, so an answer already in costs no delay; otherwise 30 steps of
        // 0.1 s give up after about 3 seconds and the current fields decide.
        if (isRemoted) break;
        co_await engine::WaitRealtime(kWaitStep);
    }
    engine::ads::DeviceIdentity::RequestAdvertisingIdentifierAsync(
        [](const std::string& id, bool tracking, const std::string& error) {
            engine::Debug::Log("advertisingId " + id + " " + (tracking ? "True" : "False") + " " + error);
        });
    StartAdNetwork();
}

void RemoteConfigManager::StartAdNetwork() {
    // Once per process: a manager made again (or a second wait) must not start the ads a second time.
    if (adStartDone) return;
    // Set before the network is chosen, so an unknown AD_Type or an absent controller also uses up
    // the single start.
    adStartDone = true;
    if (AD_Type == AD_Type_admob) {
        if (GoogleAds* g = GoogleAds::instance()) {
            adNetworkStarted = AD_Type_admob;
            g->StartAd();
        }
    } else if (AD_Type == AD_Type_orvoads) {
        if (OrvoAds* o = OrvoAds::instance()) {
            adNetworkStarted = AD_Type_orvoads;
            o->StartAd();
        }
    }
}
