// The routing of ads to the game's features: it sees every feature that asks for an ad, so it lives on the
// floor above them all, beside the scenes that build those features.
#include "ads/AdRouting.h"

#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "characters/CarouselServices.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "hud/EndScreenRewards.h"
#include "menus/TitleServices.h"
#include "run/GameManager.h"
#include "run/LevelSelector.h"
#include "run/SecondChance.h"

namespace {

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

void AdRouting::Connect() {
    // The callers name the started network; one with no controller closes the interstitial at once (leaving
    // the run always goes on) and pays no reward.
    Trevik::Kelvor::LevelSelector::ShowInterstitial = [](std::string_view network, std::function<void()> closed) {
        auto whenClosed = closed;
        if (!AdRouting::ShowInterstitial(network, std::move(closed)) && whenClosed) whenClosed();
    };
    Trevik::Kelvor::ShowRewardedAd = [](std::string_view network, std::function<void()> onReward) {
        AdRouting::ShowRewarded(network, std::move(onReward), [] {});
    };
    TitleServices::ShowRewardedAd = [](std::string_view network, std::function<void()> onRewarded,
                                       std::function<void()> onClosed) {
        auto closed = onClosed;
        if (!AdRouting::ShowRewarded(network, std::move(onRewarded), std::move(onClosed)) && closed) closed();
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
        return AdRouting::ShowRewarded(AdRouting::Network(), std::move(onRewarded), [] {});
    };
    Trevik::Kelvor::SecondChance::AdReady = &AdRouting::RewardedReady;
    Trevik::Kelvor::SecondChance::ShowRewardedAd = [](std::function<void()> rewarded, std::function<void()> closed) {
        auto whenClosed = closed;
        if (!AdRouting::ShowRewarded(AdRouting::Network(), std::move(rewarded), std::move(closed)) && whenClosed)
            whenClosed();
    };
    GoogleAds::onConsentForm = &HoldRunUnderConsentForm;
}
