#include "player/Jumper.h"

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayableCharacter.h"
#include "run/GameEvent.h"

namespace Trevik::Kelvor {

void Jumper::Awake() {
    _character = GetComponent<PlayableCharacter>();
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void Jumper::Start() {
    _lastJumpTime = engine::Time::time;
    _numberOfJumpsLeft = NumberOfJumpsAllowed;
}

void Jumper::Update() {
    _jumping = false;
    // The jumper keeps its own reading: the character's flag is the character's business.
    const PlayableCharacter* character = _character.get();
    _distanceToTheGround = character ? character->MeasureDistanceToTheGround() : -1.0f;
    _grounded = character && character->IsGroundedAt(_distanceToTheGround);
    if (_grounded && engine::Time::time - _lastJumpTime > MinimalDelayBetweenJumps)
        _numberOfJumpsLeft = NumberOfJumpsAllowed;
}

bool Jumper::JumpAuthorized() const {
    if (JumpsRequireGrounding && !_grounded) return false;
    if (_numberOfJumpsLeft <= 0) return false;
    const bool noneUsedSinceRefill = _numberOfJumpsLeft == NumberOfJumpsAllowed;
    return engine::Time::time - _lastJumpTime >= CooldownBetweenJumps || noneUsedSinceRefill;
}

void Jumper::JumpStart() {
    if (JumpAuthorized()) PerformJump();
}

void Jumper::PerformJump() {
    _lastJumpTime = engine::Time::time;
    --_numberOfJumpsLeft;
    if (engine::Rigidbody* body = _rigidbody.get()) {
        // A second jump while falling starts from rest, so it is as high as the first.
        if (body->velocity.y < 0) body->velocity = {};
        body->AddForce({0, JumpForce, 0}, engine::ForceMode::Impulse);
    }
    MyGame::SoundManager::SEPlayJump();
    GameEvent::Trigger("Jump");
    _jumping = true;
}

}  // namespace Trevik::Kelvor
