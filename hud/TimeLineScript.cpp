#include "hud/TimeLineScript.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"
#include "hud/EndScreenRewards.h"
#include "runstate/RunState.h"

namespace Trevik::Kelvor {

int TimeLineScript::Bonus(float points, bool stageClear) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(points / (stageClear ? 10.0f : 20.0f)));
}

void TimeLineScript::CountUpBonusCoins() { CountUp(true); }
void TimeLineScript::CountUpGameOverBonusCoins() { CountUp(false); }

void TimeLineScript::CountUp(bool stageClear) {
    const RunState* gm = RunState::Current();
    const int bonus = Bonus(gm ? gm->Points : 0, stageClear);
    EndScreenTally::bonus = bonus;
    if (auto* label = gameObject().GetComponent<engine::ui::TextBase>()) {
        engine::Ref<engine::ui::TextBase> ref(label);
        engine::TweenInt(0, bonus, [ref](int v) {
            if (ref) ref->SetText(PlusNumber(v));
        }, CountUpSeconds(bonus))
            .SetUnscaledTime()
            .SetTarget(label);
    }
    // The coins are the player's at once: leaving the screen before the count ends loses none, and neither
    // does a kill of the app while the screen is up.
    if (auto* wallet = Pomral::CoinManager::Instance()) {
        wallet->AddCoins(bonus);
        engine::Preferences::Save();
    }
    if (stageClear || bonus > 0) MyGame::SoundManager::SEPlayCoin();
}

}  // namespace Trevik::Kelvor
