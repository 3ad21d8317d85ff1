/*
 * Finds the hit object's transform or body through the collider the hit holds, giving null when
 * the hit has no collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
