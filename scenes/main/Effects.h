#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace scenes {

// On the "Flash" burst of an effect (the white flash of a smash, of a star): its particles' opacity is the
// burst's own times the share of bright flashes the comfort settings keep, so reduce motion shows none.
class FlashLayer : public engine::Component {
public:
    float baseAlpha = 1;

    void Configure(float alpha);
    void OnEnable() override;
    void Update() override;
    // The opacity a full-strength flash is shown at now.
    static float Alpha();

private:
    void Apply();
    std::uint32_t seen_ = ~0u;
};

// Registers the run's particle effects: "LifeLostExplosion", "InvincibleBreakEffect", "GoalEffect" and the
// pick effects "CoinPickEffect", "StarPickEffect", "SpeedPickEffect", "SwitchPickEffect".
void RegisterRunEffects();

}  // namespace scenes
