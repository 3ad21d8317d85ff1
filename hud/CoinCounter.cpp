#include "hud/CoinCounter.h"

#include <string>

#include "characters/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"

namespace Trevik::Kelvor {

namespace {
const Pomral::CoinManager::Change& ChangeOf(const Pomral::CoinManager& wallet, CoinCounter::Figure figure) {
    return figure == CoinCounter::Figure::Total ? wallet.totalChange() : wallet.runChange();
}
std::int32_t ValueOf(const Pomral::CoinManager& wallet, CoinCounter::Figure figure) {
    return figure == CoinCounter::Figure::Total ? wallet.Coins : wallet.stageCoins;
}
}  // namespace

engine::ui::TextBase* CoinCounter::Text() { return gameObject().GetComponent<engine::ui::TextBase>(); }

void CoinCounter::Show() {
    const Pomral::CoinManager* wallet = Pomral::CoinManager::Instance();
    engine::ui::TextBase* text = Text();
    if (!wallet || !text) return;
    value_ = ValueOf(*wallet, figure);
    changes_ = ChangeOf(*wallet, figure).count;
    engine::KillTweensOf(text);
    text->SetText(std::to_string(value_));
    shown_ = true;
}

void CoinCounter::LateUpdate() {
    const Pomral::CoinManager* wallet = Pomral::CoinManager::Instance();
    if (!wallet) return;
    const std::int32_t now = ValueOf(*wallet, figure);
    if (shown_ && now == value_) return;
    engine::ui::TextBase* text = Text();
    if (!text || !text->enabled()) return;
    const Pomral::CoinManager::Change& change = ChangeOf(*wallet, figure);
    if (!shown_ || change.count == changes_ || change.amount < 2) {
        Show();
        return;
    }
    // A count still running gives way: it would end on a figure that is no longer the wallet's.
    engine::KillTweensOf(text);
    // The text is reached only while it lives (the tween's target check guards every call), and the setter
    // held in the tween costs no heap: a count started in play allocates nothing.
    engine::TweenIntInPlace(value_, now, [text](int v) { text->SetText(std::to_string(v)); },
                            Pomral::CoinManager::kCountUpSeconds)
        .SetTarget(text);
    value_ = now;
    changes_ = change.count;
}

}  // namespace Trevik::Kelvor
