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
    // Enough copies of each burst for the ones that overlap in a busy stretch (a star's burst and a
    // multiplier's are one kind, as are a speed pickup's and a magnet's).
    for (auto [effect, copies] : {std::pair{"CoinPickEffect", 10}, {"StarPickEffect", 2}, {"SpeedPickEffect", 2},
                                  {"SwitchPickEffect", 1}, {"InvincibleBreakEffect", 3}, {"LifeLostExplosion", 1},
                                  {"GoalEffect", 1}})
        Trevik::Kelvor::EffectPool::Preload(effect, copies);
    Trevik::Kelvor::RegisterTrickColors();
    // The points popup is short; the near-miss message stays a little longer, so both read in one glance.
    for (auto [popup, hold] : {std::pair{hud.PointsAdd.get(), 0.45f}, std::pair{hud.TrickMessage.get(), 0.7f}}) {
        if (!popup) continue;
        auto* anim = popup->GetComponent<engine::Animation>();
        if (!anim) anim = popup->AddComponent<engine::Animation>();
        anim->clip = Trevik::Kelvor::PopupClip(hold);
        anim->playAutomatically = false;
        anim->AddClip(anim->clip);  // its state made now: the first near miss shows it without the heap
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
