/*
 * Credits a coin reward at once, then shows it as a count-up that is only for display. ShowReward
 * starts the tween, whose completion brings the close button back, and Close does nothing while
 * that same tween is active.
 */
#include "widgets/RewardPopup.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animation.h"
#include "engine/ui/TextBase.h"

void RewardPopup::ShowReward(std::int32_t amount) {
    amount_ = amount;
    gameObject().SetActive(true);
    // Credited before anything animates: a popup closed or a scene left early must not lose the coins.
    if (creditCoins) creditCoins(amount);

    if (auto* anim = GetComponent<engine::Animation>()) {
        anim->Stop();
        anim->Play("Reward");
    }
    if (auto* close = closeButton.get()) close->SetActive(false);
    // A second reward during a count-up restarts it at zero; without the kill both tweens would
    // write to the one label.
    countUp_.Kill();
    engine::Ref<engine::ui::TextBase> label = amountText;
    if (label) label->SetText("0");
    engine::Ref<engine::GameObject> closeRef = closeButton;
    // The callbacks hold references and check them on each call, so a missing label or button is
    // skipped.
    countUp_ = engine::TweenInt(
                   0, amount,
                   [label](int v) {
                       if (auto* t = label.get()) t->SetText(std::to_string(v));
                   },
                   kCountSeconds)
                   .SetUnscaledTime()
                   .SetTarget(this)
                   .OnComplete([closeRef] {
                       if (auto* c = closeRef.get()) c->SetActive(true);
                   });
    MyGame::SoundManager::SEPlayCoin();
}

void RewardPopup::Close() {
    if (IsAnimating()) return;
    gameObject().SetActive(false);
}
