#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Trevik::Kelvor {

// On every obstacle that can hurt the runner, beside its trigger volume. The runner's body touching it costs
// a life (or smashes it for points while the runner is invincible); one of the runner's proximity sensors
// leaving it unharmed earns a near-miss bonus. Another hostile object entering it blinks.
class KillsPlayerOnTouch : public engine::Component {
public:
    static constexpr float kSmashPoints = 30;
    static constexpr float kNicePoints = 10;
    static constexpr float kExcellentPoints = 50;
    static constexpr float kEnemyBlinkSeconds = 0.5f;
    // Seconds of running after a lost life during which obstacles let the runner through.
    static constexpr float kGraceSeconds = 1;

    // The body hit this obstacle after the last object entered it.
    bool isDamaged = false;
    bool isBlinking = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void TriggerEnter(engine::GameObject& collidingObject);
    void TriggerExit(engine::GameObject& collidingObject);
    engine::Sequence DamagedBlink(engine::GameObject& collidingObject, float sec);
    // The pool hands `collidingObject` out again: whatever a blink left hidden is shown.
    void DamagedBlinkReset(engine::GameObject& collidingObject);
    // For the pool's spawn notification: DamagedBlinkReset on every obstacle of a handed-out pattern.
    static void ResetBlinksOf(engine::GameObject& pattern);
};

}  // namespace Trevik::Kelvor
