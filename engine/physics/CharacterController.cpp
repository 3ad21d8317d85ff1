/*
 * Moves a character as an upright box through the bounds of the solid colliders, one axis at a
 * time, and sets the position directly. SimpleMove turns a speed and gravity into a motion for
 * Move, which sweeps the box and records flags, grounded state and velocity. The grounded state
 * left by one call decides how the next SimpleMove starts its fall.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldBox.h"

namespace engine {

namespace {
// Boxes that overlap by no more than this sideways do not block, so a character resting on a floor
// can slide along it.
constexpr float kContactSlop = 1e-4f;

float Axis(Vec3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
Vec3 AlongAxis(int a, float d) { return a == 0 ? Vec3{d, 0, 0} : (a == 1 ? Vec3{0, d, 0} : Vec3{0, 0, d}); }

// Clamps a move of `box` along axis `a` by `delta` so that it stops at the first solid box in the way.
// Boxes it already overlaps are ignored, so a mover that starts stuck can still get out.
float Sweep(const Bounds& box, int a, float delta, const std::vector<Bounds>& solids, bool& blocked) {
    Vec3 mn = box.min(), mx = box.max();
    for (const Bounds& s : solids) {
        Vec3 smn = s.min(), smx = s.max();
        bool across = true;
        for (int o = 0; o < 3 && across; ++o) {
            if (o == a) continue;
            across = Axis(mn, o) < Axis(smx, o) - kContactSlop && Axis(mx, o) > Axis(smn, o) + kContactSlop;
        }
        if (!across) continue;
        // Only boxes ahead of the leading face count. With that face at 1.0, a solid starting at
        // 1.5 and a delta of 2, the gap of 0.5 becomes the new delta; a nearer box later in the
        // list shortens it again.
        if (delta > 0 && Axis(smn, a) >= Axis(mx, a) - kContactSlop) {
            // An overlap within the slop gives a gap of 0, so the mover stops and is not pushed
            // back.
            float gap = std::max(0.0f, Axis(smn, a) - Axis(mx, a));
            if (gap < delta) {
                delta = gap;
                blocked = true;
            }
        } else if (delta < 0 && Axis(smx, a) <= Axis(mn, a) + kContactSlop) {
            float gap = std::min(0.0f, Axis(smx, a) - Axis(mn, a));
            if (gap > delta) {
                delta = gap;
                blocked = true;
            }
        }
    }
    return delta;
}
}  // namespace

ColliderWorldShape CharacterController::worldShape() const {
    Vec3 s = physics_detail::Abs(transform().lossyScale());
    float r = std::fabs(radius) * std::max(s.x, s.z);
    // Never less than the radius: at scale 1, height 1 and radius 1 give a half-height of 1, not
    // 0.5.
    float halfHeight = std::max(std::fabs(height) * 0.5f * s.y, r);
    ColliderWorldShape out;
    out.shape = ColliderShape::Box;
    out.bounds.center = transform().TransformPoint(center);
    out.bounds.extents = {r, halfHeight, r};
    out.center = out.bounds.center;
    return out;
}

uint32_t CharacterController::Move(Vec3 motion) {
    flags_ = CollisionNone;
    Vec3 start = transform().position();
    static std::vector<Bounds> solids;  // reused: a move every frame allocates nothing
    // The list is shared by all controllers, so last call's boxes must go first.
    solids.clear();
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) {
        Rigidbody* own = attachedRigidbody();
        for (Collider* c : world->colliders()) {
            if (c == this || c->isTrigger || c->is2D()) continue;
            if ((collisionMask & LayerMask::Bit(c->gameObject().layer)) == 0) continue;
            // The null test matters: without it, two colliders that both lack a rigidbody would
            // compare as the same body.
            if (&c->gameObject() == &gameObject() || (own && c->attachedRigidbody() == own)) continue;
            solids.push_back(c->bounds());
        }
    }
    Bounds box = bounds();
    Vec3 moved{};
    // Vertical first, then x and z, each sweep starting from where the previous one left the box.
    const int order[3] = {1, 0, 2};
    for (int a : order) {
        float want = Axis(motion, a);
        // A motion with no vertical part cannot set CollidedBelow, so it leaves the character not
        // grounded.
        if (want == 0) continue;
        bool blocked = false;
        float got = Sweep(box, a, want, solids, blocked);
        if (blocked) flags_ |= a == 1 ? (want < 0 ? CollidedBelow : CollidedAbove) : CollidedSides;
        Vec3 step = AlongAxis(a, got);
        box.center += step;
        moved += step;
    }
    transform().SetPosition(start + moved);
    grounded_ = (flags_ & CollidedBelow) != 0;
    // Uses the distance really covered, not the one asked for; a zero time step gives zero
    // velocity.
    velocity_ = Time::deltaTime > 0 ? moved / Time::deltaTime : Vec3{};
    return flags_;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    float dt = Time::deltaTime;
    Vec3 g = PhysicsWorld::Get().gravity;
    // On the ground the fall restarts at one frame's gravity, enough to press on the floor and
    // stay grounded. With gravity -10 and a step of 0.02 that is -0.2; in the air it builds up to
    // -0.4, -0.6 and so on.
    fallSpeed_ = grounded_ ? g.y * dt : fallSpeed_ + g.y * dt;
    Move(Vec3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace engine
