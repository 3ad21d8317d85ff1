/*
 * Pays out an end-screen reward and forwards requests for rewarded ads. A reward goes through the
 * HUD's popup when that has its component; otherwise the wallet, sound and label are handled here
 * directly. The tally's two references are bound to the saved progress, so writing them changes it
 * in place.
 */
#include "hud/EndScreenRewards.h"

#include "widgets/RewardPopup.h"

#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/TextBase.h"
#include "hud/GUIManager.h"
#include "state/Progress.h"

namespace Trevik::Kelvor {

RewardedAdShower ShowRewardedAd;
int& EndScreenTally::bonus = MyGame::Progress::current.tallies.endBonus;
bool& EndScreenTally::firstBonus = MyGame::Progress::current.tallies.endFirstBonus;

namespace {
// The registered action empties the handler; from then on a request is dropped and its reward
// action never runs.
const bool registered = engine::ProcessState::Register("EndScreenRewards", [] { ShowRewardedAd = nullptr; });
}  // namespace

void ShowReward(int amount) {
    GUIManager* hud = GUIManager::Instance();
    // The shared popup credits the wallet itself, once, and counts the amount up with the coin sound.
    if (hud && hud->rewardUI)
        if (auto* popup = hud->rewardUI->GetComponent<RewardPopup>()) {
            // Returning here matters: falling through would credit the same amount a second time.
            popup->ShowReward(amount);
            return;
        }
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->AddCoins(amount);
    MyGame::SoundManager::SEPlayCoin();
    if (!hud || !hud->rewardUI) return;
    hud->rewardUI->SetActive(true);
    if (engine::Transform* label = hud->rewardUI->transform().Find("RewardText"))
        if (auto* t = label->gameObject().GetComponent<engine::ui::TextBase>()) t->SetText(PlusNumber(amount));
}

void RequestRewardedAd(std::string_view adType, std::function<void()> onReward) {
    if (ShowRewardedAd) ShowRewardedAd(adType, std::move(onReward));
}

}  // namespace Trevik::Kelvor
