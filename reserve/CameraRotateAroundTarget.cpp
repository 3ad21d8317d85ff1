/*
 * Start brings the camera's height within range of the target once; after that each frame works on
 * one local position. Zoom, turn and height change are applied to it in that order, each building
 * on the last. The result is written back once, before the camera is aimed.
 */
#include "reserve/CameraRotateAroundTarget.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace MyGame {

void CameraRotateAroundTarget::Start() {
    engine::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    engine::Vec3 p = transform().position();
    const float ty = t->position().y;
    p.y = std::clamp(p.y, ty - yOffsetMax, ty + yOffsetMax);
    transform().SetPosition(p);
}

void CameraRotateAroundTarget::Update() {
    using engine::Input;
    using engine::Key;
    using engine::Vec3;
    engine::Transform* t = target ? &target->transform() : nullptr;
    if (!t) return;
    const float dt = engine::Time::deltaTime;
    const Vec3 goal = t->position();
    Vec3 own = transform().position();
    const Vec3 d = goal - own;

    // A is tested first, so S acts only when A is up or the camera is already close enough. S
    // heads for a point twice as far from the target on the same line: from 4 units away it aims
    // at 8, which is straight outwards.
    if (Input::GetKey(Key::A) && d.Length() > minimumDistance)
        own = engine::MoveTowards(own, goal, zoomSpeed * dt);
    else if (Input::GetKey(Key::S))
        own = engine::MoveTowards(own, goal - d * 2.0f, zoomSpeed * dt);

    // Round the target about the world's up axis.
    const engine::Quat turn = engine::Quat::AngleAxis(rotateSpeed * dt, Vec3::Up());
    // Turning the offset rather than the position keeps the distance and height; at 50 degrees per
    // second a 0.02 s frame turns it by 1 degree.
    own = goal + turn * (own - goal);

    if (Input::GetKey(Key::UpArrow) && own.y < goal.y + yOffsetMax)
        own.y += verticalMoveSpeed * dt;
    else if (Input::GetKey(Key::DownArrow) && own.y > goal.y - yOffsetMax)
        own.y -= verticalMoveSpeed * dt;

    transform().SetPosition(own);
    // Aimed last, since the direction depends on the position just set.
    transform().LookAt(goal);
}

}  // namespace MyGame
