#pragma once
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Trevik::Kelvor {

class PlayableCharacter;

// The jump of a character: a number of jumps that refill on the ground, an upward impulse on the body.
class Jumper : public engine::Component {
public:
    // ---- settings ----
    int NumberOfJumpsAllowed = 2;
    // Seconds between two jumps of one series.
    float CooldownBetweenJumps = 0;
    bool JumpsRequireGrounding = false;
    // Upward impulse of one jump from rest; a jump on the way up is pushed only up to that jump's speed.
    float JumpForce = 20;
    // The jumps refill only this long after a jump, so the take-off frame does not count as landed.
    float MinimalDelayBetweenJumps = 0.02f;

    // ---- state ----
    int _numberOfJumpsLeft = 0;
    double _lastJumpTime = 0;
    bool _jumping = false;
    float _distanceToTheGround = -1;
    bool _grounded = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Jumps when a jump is allowed now.
    void JumpStart();
    bool JumpAuthorized() const;
    void PerformJump();

private:
    engine::Ref<PlayableCharacter> _character;
    engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace Trevik::Kelvor
