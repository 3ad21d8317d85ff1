/*
 * Keeps the body registered with the physics world while it is enabled and turns forces into
 * motion. Impulse and VelocityChange alter velocity at once. Force and Acceleration gather in
 * pendingForce_ until the world's next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (!inWorld_ || !Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    float invMass = 1.0f / std::max(mass, 1e-6f);  // the same floor the contacts use
    switch (mode) {
        // Stored as an acceleration: force 10 on mass 2 adds 5, and calls made before the step add
        // up.
        case ForceMode::Force: pendingForce_ += force * invMass; break;
        case ForceMode::Acceleration: pendingForce_ += force; break;
        case ForceMode::Impulse: velocity += force * invMass; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::MovePosition(Vec3 worldPosition) { transform().SetPosition(worldPosition); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(this); }

void Rigidbody::OnDisable() {
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this);
}

}  // namespace engine
