#include "hud/CoinCounter.h"

#include <string>

#include "characters/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"

namespace Trevik::Kelvor {

bool CoinCounter::Read(Figure figure, std::int32_t& value) {
    const Pomral::CoinManager* wallet = Pomral::CoinManager::Instance();
    if (!wallet) return false;
    value = figure == Figure::Total ? wallet->Coins : wallet->stageCoins;
    return true;
}

engine::ui::TextBase* CoinCounter::Text() { return gameObject().GetComponent<engine::ui::TextBase>(); }

void CoinCounter::Show() {
    engine::ui::TextBase* text = Text();
    if (!text || !Read(figure, value_)) return;
    engine::KillTweensOf(text);
    text->SetText(std::to_string(value_));
    shown_ = true;
}

void CoinCounter::LateUpdate() {
    std::int32_t now = 0;
    if (!Read(figure, now) || (shown_ && now == value_)) return;
    engine::ui::TextBase* text = Text();
    if (!text || !text->enabled()) return;
    const std::int64_t gain = static_cast<std::int64_t>(now) - value_;
    if (!shown_ || gain < 2) {
        Show();
        return;
    }
    // A count still running gives way: it would end on a figure that is no longer the wallet's.
    engine::KillTweensOf(text);
    engine::Ref<engine::ui::TextBase> ref(text);
    engine::TweenInt(value_, now, [ref](int v) {
        if (auto* t = ref.get()) t->SetText(std::to_string(v));
    }, Pomral::CoinManager::kCountUpSeconds).SetTarget(text);
    value_ = now;
}

}  // namespace Trevik::Kelvor
