#include "ads/AdRouting.h"

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "characters/CarouselServices.h"
#include "engine/ads/AdService.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "hud/EndScreenRewards.h"
#include "menus/TitleServices.h"
#include "run/GameManager.h"
#include "run/LevelSelector.h"
#include "run/SecondChance.h"

namespace {

bool IsFirstNetwork(std::string_view network) { return network == RemoteConfigManager::AD_Type_admob; }
bool IsSecondNetwork(std::string_view network) { return network == RemoteConfigManager::AD_Type_orvoads; }

// The rewarded ad of `network`; false when that network has no controller to ask.
bool ShowRewarded(std::string_view network, std::function<void()> onRewarded, std::function<void()> onClosed) {
    if (IsFirstNetwork(network)) {
        if (GoogleAds* g = GoogleAds::instance()) {
            g->ShowRewardedAd(std::move(onRewarded), std::move(onClosed));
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

// The consent form covers the whole screen: a run under it must not go on unseen. It holds the run only
// if it set it going again itself, so a run the player had paused stays paused once the form closes.
engine::Ref<Trevik::Kelvor::GameManager> heldRun;
const bool registered = engine::ProcessState::Register("AdRouting", [] { heldRun.reset(); });

void HoldRunUnderConsentForm(bool open) {
    using Trevik::Kelvor::GameStatus;
    if (open) {
        heldRun.reset();
        Trevik::Kelvor::GameManager* gm = Trevik::Kelvor::GameManager::Instance();
        if (!gm) return;
        const GameStatus s = gm->Status;
        const bool running =
            s == GameStatus::GameInProgress || s == GameStatus::BeforeGameStart || s == GameStatus::LifeLost;
        if (!running || engine::Time::timeScale <= 0) return;
        gm->Pause();
        if (gm->Status == GameStatus::Paused) heldRun = gm;
        return;
    }
    Trevik::Kelvor::GameManager* gm = heldRun.get();
    heldRun.reset();
    if (gm && gm->Status == GameStatus::Paused) gm->UnPause();
}

}  // namespace

const std::string& AdRouting::Network() { return RemoteConfigManager::adNetworkStarted; }

bool AdRouting::RewardedReady() {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    if (!config || !config->AD_RewardEnabled) return false;
    const std::string& network = Network();
    if (IsFirstNetwork(network)) {
        const GoogleAds* g = GoogleAds::instance();
        return g && GoogleAds::adMode != AdMode::AD_NONE && !g->adUnitId_R.empty() && g->rewardedLoaded();
    }
    if (IsSecondNetwork(network)) {
        const OrvoAds* o = OrvoAds::instance();
        return o && !o->rewardId.empty() &&
               engine::ads::AdService::Get().IsLoaded(engine::ads::AdFormat::Rewarded, o->rewardId);
    }
    return false;
}

void AdRouting::Connect() {
    // The callers name the started network; one with no controller closes the interstitial at once (leaving
    // the run always goes on) and pays no reward.
    Trevik::Kelvor::LevelSelector::ShowInterstitial = [](std::string_view network, std::function<void()> closed) {
        if (IsFirstNetwork(network)) {
            if (GoogleAds* g = GoogleAds::instance()) return g->displayInterstitial(std::move(closed));
        } else if (IsSecondNetwork(network)) {
            if (OrvoAds* o = OrvoAds::instance()) return o->ShowInter(std::move(closed));
        }
        if (closed) closed();
    };
    Trevik::Kelvor::ShowRewardedAd = [](std::string_view network, std::function<void()> onReward) {
        ShowRewarded(network, std::move(onReward), [] {});
    };
    TitleServices::ShowRewardedAd = [](std::string_view network, std::function<void()> onRewarded,
                                       std::function<void()> onClosed) {
        auto closed = onClosed;
        if (!ShowRewarded(network, std::move(onRewarded), std::move(onClosed)) && closed) closed();
    };
    TitleServices::ResetConsent = [] {
        if (GoogleAds* g = GoogleAds::instance()) g->UmpReset();
    };
    TitleServices::OpenPrivacyChoices = [] {
        if (GoogleAds* g = GoogleAds::instance()) g->ShowPrivacyOptionsForm();
    };
    Pomral::CarouselServices::RequestRewardedAd = [](std::function<void()> onRewarded) {
        const RemoteConfigManager* config = RemoteConfigManager::instance();
        if (!config || !config->AD_RewardEnabled) return false;
        return ShowRewarded(Network(), std::move(onRewarded), [] {});
    };
    Trevik::Kelvor::SecondChance::AdReady = &RewardedReady;
    Trevik::Kelvor::SecondChance::ShowRewardedAd = [](std::function<void()> rewarded, std::function<void()> closed) {
        auto whenClosed = closed;
        if (!ShowRewarded(Network(), std::move(rewarded), std::move(closed)) && whenClosed) whenClosed();
    };
    GoogleAds::onConsentForm = &HoldRunUnderConsentForm;
}
