#pragma once

namespace scenes {

// Registers the run's particle effects: "LifeLostExplosion", "InvincibleBreakEffect", "GoalEffect" and the
// pick effects "CoinPickEffect", "StarPickEffect", "SpeedPickEffect", "SwitchPickEffect".
void RegisterRunEffects();

}  // namespace scenes
