/*
 * Works out a camera's position, rotation and lens on each update and keeps them in state_, moving
 * its own object along when it follows or aims. The position comes first, because the aim is
 * measured from the damped position. previousValid_ tells whether state_ may serve as the start of
 * damping; while it is false the next update jumps to its goal.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/core/Time.h"

namespace engine {

VirtualCamera::VirtualCamera() : registry_(&VirtualCameraRegistry::Get()) {}
VirtualCamera::~VirtualCamera() { registry_->Deactivate(this); }

void VirtualCamera::OnEnable() {
    // A camera enabled again starts at its goal instead of gliding in from where it was switched
    // off.
    previousValid_ = false;
    registry_->Activate(this);
}

void VirtualCamera::OnDisable() { registry_->Deactivate(this); }

bool VirtualCamera::IsLive() const {
    for (const CameraBrain* b : registry_->brains())
        if (b->ActiveVirtualCamera() == this) return true;
    return false;
}

Vec3 VirtualCamera::DesiredPosition(bool& following) const {
    const GameObject* target = Follow.get();
    following = Body != BodyMode::None && target;
    if (!following) return transform().position();
    Vec3 offset = FollowOffset;
    // The orbit turn comes before the binding, so under TargetYaw the heading counts from the
    // target's own. A turn of 180 takes (0, 2, -6) to (0, 2, 6).
    if (Body == BodyMode::Orbit) offset = Quat::AngleAxis(OrbitHeadingBias + OrbitHeading, Vec3::Up()) * offset;
    const Transform& t = target->transform();
    switch (FollowBinding) {
        case Binding::World: break;
        case Binding::TargetYaw: offset = Quat::Euler(0, t.eulerAngles().y, 0) * offset; break;
        case Binding::Target: offset = t.rotation() * offset; break;
    }
    return t.position() + offset;
}

void VirtualCamera::UpdateState(float dt) {
    lastUpdateFrame_ = Time::frameCount;
    // Only a new Follow target resets the damping; a new LookAt target is eased into over
    // AimDamping.
    if (Follow.get() != lastFollow_) {
        lastFollow_ = Follow.get();
        previousValid_ = false;
    }

    bool following = false;
    Vec3 position = DesiredPosition(following);
    if (following && previousValid_) {
        const Vec3 from = state_.position;
        position = {Lerp(from.x, position.x, DampFactor(FollowDamping.x, dt)),
                    Lerp(from.y, position.y, DampFactor(FollowDamping.y, dt)),
                    Lerp(from.z, position.z, DampFactor(FollowDamping.z, dt))};
    }

    Quat rotation = transform().rotation();
    bool aimed = false;
    if (const GameObject* target = LookAt.get(); Aim == AimMode::LookAt && target) {
        const Vec3 toTarget = target->transform().position() + LookAtOffset - position;
        // A target at the camera's own place gives no direction to look in, so the last rotation
        // is held.
        if (toTarget.SqrLength() > 1e-10f) {
            const Quat goal = Quat::LookRotation(toTarget, Vec3::Up());
            rotation = previousValid_ ? Slerp(state_.rotation, goal, DampFactor(AimDamping, dt)) : goal;
            aimed = true;
        } else if (previousValid_) {
            rotation = state_.rotation;
        }
    }

    state_.position = position;
    state_.rotation = rotation;
    state_.lens = Lens;
    // Written only when driven, so a camera with no body or aim leaves its object where others put
    // it.
    if (following) transform().SetPosition(position);
    if (aimed) transform().SetRotation(rotation);
    previousValid_ = true;
}

}  // namespace engine
