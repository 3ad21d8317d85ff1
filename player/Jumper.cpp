#include "player/Jumper.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "player/Perks.h"
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayableCharacter.h"
#include "runstate/GameEvent.h"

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
        // A second jump on the way up restarts the climb instead of adding to it: the push takes the rising
        // speed at most to that of one jump from rest, so two quick jumps never launch the runner above the
        // scenery.
        const float mass = std::max(body->mass, 1e-6f);
        const float riseOfOneJump = JumpForce * Perks::JumpFactor() / mass;
        const float push = std::max(0.0f, riseOfOneJump - body->velocity.y) * mass;
        body->AddForce({0, push, 0}, engine::ForceMode::Impulse);
    }
    MyGame::SoundManager::SEPlayJump();
    GameEvent::Trigger("Jump");
    _jumping = true;
}

}  // namespace Trevik::Kelvor
