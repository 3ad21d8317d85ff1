/*
 * Turns the distance between two anchor points into a force on the body, and its opposite on the
 * connected body if there is one. Each Apply call measures how far that distance lies outside the
 * slack range and passes the result to AddForce. The first call that finds an active body also
 * fixes the rest length.
 */
#include "engine/physics/SpringJoint.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

SpringJoint::~SpringJoint() {
    if (!inWorld_ || !Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this);
}

void SpringJoint::OnEnable() { PhysicsWorld::Get().Add(this); }

void SpringJoint::OnDisable() {
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this);
}

Vec3 SpringJoint::ConnectedPoint() const {
    if (Rigidbody* other = connectedBody.get()) return other->transform().TransformPoint(connectedAnchor);
    return connectedAnchor;
}

void SpringJoint::Apply(float dt) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || !body->isActiveAndEnabled() || dt <= 0) return;
    Vec3 here = transform().TransformPoint(anchor);
    if (!configured_) {
        configured_ = true;
        if (autoConfigureConnectedAnchor) {
            Rigidbody* other = connectedBody.get();
            connectedAnchor = other ? other->transform().InverseTransformPoint(here) : here;
        }
        // Measured after connectedAnchor is set: an automatic anchor coincides with here, so the
        // rest length is then about zero.
        restLength_ = Distance(here, ConnectedPoint());
    }
    Vec3 there = ConnectedPoint();
    Vec3 d = there - here;
    float dist = d.Length();
    if (dist < 1e-6f) return;
    // Slack while the distance stays within [rest + min, rest + max].
    float lo = std::max(0.0f, restLength_ + std::min(minDistance, maxDistance));
    float hi = restLength_ + std::max(minDistance, maxDistance);
    float stretch = dist > hi ? dist - hi : (dist < lo ? dist - lo : 0.0f);
    if (stretch == 0) return;
    Vec3 dir = d / dist;
    Rigidbody* other = connectedBody.get();
    Vec3 relVel = body->velocity - (other ? other->velocity : Vec3{});
    // With spring 10 and no damping, a distance 2 above hi pulls with 20, and 1 below lo pushes
    // with 10.
    Vec3 force = dir * (spring * stretch - damper * Dot(relVel, dir));
    body->AddForce(force, ForceMode::Force);
    if (other) other->AddForce(-force, ForceMode::Force);
}

}  // namespace engine
