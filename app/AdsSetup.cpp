#include "app/AdsSetup.h"

#include <iostream>
#include <memory>

#include "BuildSettings.h"
#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRemoteConfig.h"
#include "engine/net/Reachability.h"
#include "characters/CarouselServices.h"
#include "hud/EndScreenRewards.h"
#include "menus/TitleServices.h"
#include "run/LevelSelector.h"

namespace app {

namespace {

// The run's interstitial and rewarded-ad requests go to the controller of the network named; with no such
// controller the interstitial's close action runs at once (leaving the run always goes on) and no reward
// is paid.
void ConnectRunToAdControllers() {
    Trevik::Kelvor::LevelSelector::ShowInterstitial = [](std::string_view adType, std::function<void()> closed) {
        if (adType == RemoteConfigManager::AD_Type_admob) {
            if (GoogleAds* g = GoogleAds::instance()) return g->displayInterstitial(std::move(closed));
        } else if (adType == RemoteConfigManager::AD_Type_orvoads) {
            if (OrvoAds* o = OrvoAds::instance()) return o->ShowInter(std::move(closed));
        }
        if (closed) closed();
    };
    Trevik::Kelvor::ShowRewardedAd = [](std::string_view adType, std::function<void()> onReward) {
        if (adType == RemoteConfigManager::AD_Type_admob) {
            if (GoogleAds* g = GoogleAds::instance()) g->ShowRewardedAd(std::move(onReward), [] {});
        } else if (adType == RemoteConfigManager::AD_Type_orvoads) {
            if (OrvoAds* o = OrvoAds::instance()) o->ShowReward(std::move(onReward), [] {});
        }
    };
    // The title's and the carousel's rewarded ads, and the debug panel's consent reset.
    TitleServices::ShowRewardedAd = [](std::string_view adType, std::function<void()> onRewarded,
                                       std::function<void()> onClosed) {
        if (adType == RemoteConfigManager::AD_Type_admob) {
            if (GoogleAds* g = GoogleAds::instance()) return g->ShowRewardedAd(std::move(onRewarded), std::move(onClosed));
        } else if (adType == RemoteConfigManager::AD_Type_orvoads) {
            if (OrvoAds* o = OrvoAds::instance()) return o->ShowReward(std::move(onRewarded), std::move(onClosed));
        }
        if (onClosed) onClosed();
    };
    TitleServices::ResetConsent = [] {
        if (GoogleAds* g = GoogleAds::instance()) g->UmpReset();
    };
    Pomral::CarouselServices::RequestRewardedAd = [](std::function<void()> onRewarded) {
        const RemoteConfigManager* config = RemoteConfigManager::instance();
        if (!config || !config->AD_RewardEnabled) return false;
        if (config->AD_Type == RemoteConfigManager::AD_Type_admob) {
            if (GoogleAds* g = GoogleAds::instance()) {
                g->ShowRewardedAd(std::move(onRewarded), [] {});
                return true;
            }
        } else if (config->AD_Type == RemoteConfigManager::AD_Type_orvoads) {
            if (OrvoAds* o = OrvoAds::instance()) {
                o->ShowReward(std::move(onRewarded), [] {});
                return true;
            }
        }
        return false;
    };
}

}  // namespace

void StartAdServices(const Options& o) {
    engine::ads::DeviceIdentity::OpenDefault();
    engine::ads::AdSimulation::behaviour =
        engine::ads::AdBehaviourFromName(o.ads).value_or(engine::ads::AdBehaviour::Ok);
    // An offline device: the ads fail to load and their retries find no connection either.
    if (engine::ads::AdSimulation::behaviour == engine::ads::AdBehaviour::Offline)
        engine::net::Reachability::Force(engine::net::NetworkReachability::NotReachable);

    engine::net::HttpRemoteConfigSettings settings;
    settings.url = o.remoteConfig.value_or(buildsettings::kRemoteConfigUrl);
    settings.cacheFile = engine::Application::dataPath() / "remote-config.json";
    // The refusal is logged by the fetch; with the game's log switched off, a mistyped address on the
    // command line would otherwise go unnoticed.
    if (o.remoteConfig && !engine::Debug::enabled)
        if (auto check = engine::net::CheckFetchUrl(*o.remoteConfig); !check.ok)
            std::cerr << "station-dash: refused --remote-config " << *o.remoteConfig << " (" << check.reason
                      << "); using the built-in settings\n";
    auto backend = std::make_shared<engine::net::HttpRemoteConfig>(settings);
    engine::net::RemoteConfigService::Get().SetBackend(backend);

    RemoteConfigManager::EnsureCreated();  // its creation starts the fetch
    // Headless and fixed-step runs repeat exactly: the answer must not depend on how fast the frames go.
    bool repeatable = o.headless || o.fixedStep;
#ifndef SD_HAVE_DESKTOP
    repeatable = true;
#endif
    if (repeatable) backend->Join();
    ConnectRunToAdControllers();
    GoogleAds::EnsureCreated();
    OrvoAds::EnsureCreated();
}

}  // namespace app
