#include "scenes/main/RunEndHud.h"

#include "player/EffectPool.h"

#include "engine/core/Core.h"
#include "engine/ui/Animation.h"
#include "hud/GUIManager.h"
#include "hud/Popups.h"
#include "scenes/main/ContinueOffer.h"
#include "scenes/main/MissionsHud.h"
#include "scenes/main/PowerUpHud.h"
#include "player/PowerUps.h"
#include "scenes/main/EndScreens.h"
#include "scenes/main/KillReplayHud.h"
#include "run/LevelManager.h"

namespace scenes {

void SetUpRunEnd(Trevik::Kelvor::LevelManager& lm, Trevik::Kelvor::GUIManager& hud) {
    lm.LifeLostExplosion = "LifeLostExplosion";
    lm.InvincibleBreakEffect = "InvincibleBreakEffect";
    lm.GoalEffect = "GoalEffect";
    // Enough copies of each burst for the ones that overlap in a busy stretch.
    for (auto [effect, copies] : {std::pair{"CoinPickEffect", 6}, {"StarPickEffect", 1}, {"SpeedPickEffect", 1},
                                  {"SwitchPickEffect", 1}, {"InvincibleBreakEffect", 3}, {"LifeLostExplosion", 1}})
        Trevik::Kelvor::EffectPool::Preload(effect, copies);
    Trevik::Kelvor::RegisterTrickColors();
    // The points popup is short; the near-miss message stays a little longer, so both read in one glance.
    for (auto [popup, hold] : {std::pair{hud.PointsAdd.get(), 0.45f}, std::pair{hud.TrickMessage.get(), 0.7f}}) {
        if (!popup) continue;
        auto* anim = popup->GetComponent<engine::Animation>();
        if (!anim) anim = popup->AddComponent<engine::Animation>();
        anim->clip = Trevik::Kelvor::PopupClip(hold);
        anim->playAutomatically = false;
    }
    BuildEndScreens(hud);
    BuildContinueOffer(hud);
    BuildPowerUpTimers(hud);
    BuildMissionsHud(lm, hud);
    lm.gameObject().AddComponent<Trevik::Kelvor::PowerUps>();
    RestyleHud(hud);
    BuildKillReplay(hud);
}

}  // namespace scenes
