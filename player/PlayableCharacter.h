#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Trevik::Kelvor {

// The base of every character the player controls: it finds the physics body and the animator, measures
// the ground, feeds the animator, checks the level's death bounds and offers the action hooks that the
// input service calls.
class PlayableCharacter : public engine::Component {
public:
    // ---- settings ----
    // Feed "Grounded" and "VerticalSpeed" to the animator every frame.
    bool UseDefaultAnimator = true;
    // How far below the character the ground is looked for.
    float GroundRayLength = 50;
    // How close the feet must be to the ground to count as standing on it.
    float GroundDistanceTolerance = 0.05f;

    // ---- state ----
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Animator> _animator;
    // Distance from the character's position down to the ground; -1 while no ground is in reach.
    float DistanceToTheGround = -1;
    bool _grounded = false;
    engine::Vec3 InitialPosition{};

    void Awake() override;
    void Update() override;

    // ---- action hooks: the input service calls these; a character overrides what it reacts to ----
    virtual void LeftStart() {}
    virtual void RightStart() {}
    virtual void UpStart() {}
    virtual void DownStart() {}
    virtual void JumpStart() {}
    virtual void MainActionStart() {}
    // Ends the character's life (its object is destroyed at the end of the frame).
    virtual void Die();

    void SetInitialPosition(engine::Vec3 position) { InitialPosition = position; }

    // The character's extent: its 3D collider, else its 2D collider, else its renderer; none without any.
    std::optional<engine::Bounds> GetBounds() const;
    // A ray straight down from the character's position against the "Ground" layer: the hit distance, or -1.
    float MeasureDistanceToTheGround() const;
    // Standing on the ground when it was found and the feet (half the bounds' height below the position)
    // are within the tolerance of it.
    bool IsGroundedAt(float distanceToTheGround) const;

protected:
    virtual void Initialization();
    // Measures the ground into DistanceToTheGround and _grounded.
    void DetermineDistanceToTheGround();
    void UpdateAnimator();
    // Asks the run controller to kill the character once its bounds have left the level.
    void CheckDeathCondition();
};

}  // namespace Trevik::Kelvor
