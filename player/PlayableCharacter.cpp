/*
 * Looks after a character frame by frame: it measures the ground, passes the result to the
 * animator and checks the death bounds. Update measures first because UpdateAnimator sends the
 * stored _grounded. A subclass may call these steps selectively; one that leaves out the measuring
 * keeps the last _grounded value. The body and animator references come from Initialization, so an
 * overriding Awake must still call it.
 */
#include "player/PlayableCharacter.h"

#include "engine/core/Core.h"
#include "engine/physics/ObjectBounds.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Animator.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

void PlayableCharacter::Awake() { Initialization(); }

void PlayableCharacter::Initialization() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _animator = GetComponent<engine::Animator>();
    DistanceToTheGround = -1;
}

void PlayableCharacter::Update() {
    DetermineDistanceToTheGround();
    UpdateAnimator();
    CheckDeathCondition();
}

void PlayableCharacter::Die() { engine::GameObject::Destroy(&gameObject()); }

std::optional<engine::Bounds> PlayableCharacter::GetBounds() const {
    return engine::ObjectBounds::Of(gameObject(), engine::BoundsSource::Any);
}

float PlayableCharacter::MeasureDistanceToTheGround() const {
    const engine::Vec3 origin = transform().position();
    const uint32_t ground = engine::LayerMask::GetMask({"Ground"});
    if (auto hit = engine::Physics::Raycast(origin, {0, -1, 0}, GroundRayLength, ground)) return hit->distance;
    // A scene may lay its ground out with flat colliders instead.
    if (auto hit = engine::Physics2D::Raycast({origin.x, origin.y}, {0, -1}, GroundRayLength, ground))
        return hit.distance;
    return -1;
}

bool PlayableCharacter::IsGroundedAt(float distanceToTheGround) const {
    // Without this test the -1 for "no ground" would pass as standing: with a half height of 0.5,
    // -1.5 is below the tolerance.
    if (distanceToTheGround == -1) return false;
    const auto bounds = GetBounds();
    const float halfHeight = bounds ? bounds->extents.y : 0.0f;
    // With a half height of 1, a distance of 1.02 counts as grounded and 1.1 does not. Feet sunk
    // into the ground give a negative gap and count too.
    return distanceToTheGround - halfHeight < GroundDistanceTolerance;
}

void PlayableCharacter::DetermineDistanceToTheGround() {
    DistanceToTheGround = MeasureDistanceToTheGround();
    _grounded = IsGroundedAt(DistanceToTheGround);
}

void PlayableCharacter::UpdateAnimator() {
    if (!UseDefaultAnimator) return;
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    animator->SetBool("Grounded", _grounded);
    const engine::Rigidbody* body = _rigidbody.get();
    animator->SetFloat("VerticalSpeed", body ? body->velocity.y : 0.0f);
}

void PlayableCharacter::CheckDeathCondition() {
    RunCourse* level = RunCourse::Current();
    if (!level) return;
    const auto bounds = GetBounds();
    // A character without bounds is never killed by this check.
    if (!bounds) return;
    if (level->CheckDeathCondition(*bounds)) level->KillCharacter(this);
}

}  // namespace Trevik::Kelvor
