/*
 * Passes ad requests to the controller that belongs to a network name. The show functions go by
 * the name the caller gives, while RewardedReady goes by the started network. A name that matches
 * neither network, the empty one included, ends in false.
 */
#include "ads/AdRouting.h"

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdService.h"
#include "engine/core/Core.h"

namespace {

bool IsFirstNetwork(std::string_view network) { return network == RemoteConfigManager::AD_Type_admob; }
bool IsSecondNetwork(std::string_view network) { return network == RemoteConfigManager::AD_Type_orvoads; }

}  // namespace

bool AdRouting::ShowRewarded(std::string_view network, std::function<void()> onRewarded,
                             std::function<void()> onClosed) {
    if (IsFirstNetwork(network)) {
        if (GoogleAds* g = GoogleAds::instance()) {
            g->ShowRewardedAd(std::move(onRewarded), std::move(onClosed));
            // True says that the controller has taken the callbacks, not that an ad is on screen:
            // GoogleAds may still find none loaded.
            return true;
        }
    } else if (IsSecondNetwork(network)) {
        if (OrvoAds* o = OrvoAds::instance()) {
            o->ShowReward(std::move(onRewarded), std::move(onClosed));
            return true;
        }
    }
    return false;
}

bool AdRouting::ShowInterstitial(std::string_view network, std::function<void()> closed) {
    if (IsFirstNetwork(network)) {
        if (GoogleAds* g = GoogleAds::instance()) {
            g->displayInterstitial(std::move(closed));
            return true;
        }
    } else if (IsSecondNetwork(network)) {
        if (OrvoAds* o = OrvoAds::instance()) {
            o->ShowInter(std::move(closed));
            return true;
        }
    }
    return false;
}

const std::string& AdRouting::Network() { return RemoteConfigManager::adNetworkStarted; }

bool AdRouting::RewardedReady() {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    if (!config || !config->AD_RewardEnabled) return false;
    const std::string& network = Network();
    if (IsFirstNetwork(network)) {
        const GoogleAds* g = GoogleAds::instance();
        // The same conditions that ShowRewardedAd tests, so a button offered on this answer leads
        // to a real show. The unit id stays empty until StartAd2 has filled it, and that is tested
        // before the service is asked about it.
        return g && GoogleAds::adMode != AdMode::AD_NONE && !g->adUnitId_R.empty() && g->rewardedLoaded();
    }
    if (IsSecondNetwork(network)) {
        const OrvoAds* o = OrvoAds::instance();
        return o && !o->rewardId.empty() &&
               engine::ads::AdService::Get().IsLoaded(engine::ads::AdFormat::Rewarded, o->rewardId);
    }
    return false;
}

