/*
 * Gathers the ad state from the remote settings, the consent service and the ad service into one
 * report. It needs a current engine, but copes with a missing settings service or manager by
 * reporting the defaults.
 */
#include "app/AdsReport.h"

#include "ads/AdRouting.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdService.h"
#include "engine/ads/Consent.h"
#include "engine/core/Engine.h"
#include "engine/net/RemoteConfig.h"

namespace app {

void AddAdFigures(engine::Json& report) {
    auto& engine = engine::Engine::Current();
    auto* remote = engine.FindService<engine::net::RemoteConfigService>();
    report["remoteOrigin"] = static_cast<int>(remote ? remote->lastOrigin() : engine::net::ConfigOrigin::Default);
    const RemoteConfigManager* rc = RemoteConfigManager::instance();
    // Without a manager this gives the same value as the field's built-in default.
    report["adType"] = rc ? rc->AD_Type : std::string(RemoteConfigManager::AD_Type_admob);
    // Null marks that no network was started; adType alone shows only which one the settings name.
    if (RemoteConfigManager::adNetworkStarted.empty())
        report["adNetworkStarted"] = nullptr;
    else
        report["adNetworkStarted"] = RemoteConfigManager::adNetworkStarted;
    engine::ads::ConsentService& consent = engine::ads::ConsentService::Get();
    report["consent"] = static_cast<int>(consent.StoredStatus());
    report["consentChoice"] = engine::ads::ConsentChoiceName(consent.Choice());
    engine::ads::AdService& service = engine::ads::AdService::Get();
    const engine::ads::AdFigures& f = service.figures();
    report["ads"] = {{"bannerShown", f.bannerShown},
                     {"interstitialsShown", f.interstitialsShown},
                     {"rewardedCompleted", f.rewardedCompleted},
                     {"nonPersonalized", service.requestConfiguration().nonPersonalizedAds},
                     {"rewardedReady", AdRouting::RewardedReady()}};
}

}  // namespace app
