#pragma once
#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

// Making value animations. Each starts at once in the current world (chain settings on the handle:
// TweenScale(t, 2, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo)).
//
// The getter forms read their start value when the tween starts (after its delay); the from forms fix it.
// The setter is called with every new value. A tween of a transform is bound to the transform's object
// and dies with it; bind any other tween to the object it animates with SetTarget.
namespace engine {

class Object;
class Transform;

Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween TweenFloat(float from, float to, std::function<void(float)> setter, float duration);
// Integer values are the rounded in-between values.
Tween TweenInt(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
Tween TweenInt(int from, int to, std::function<void(int)> setter, float duration);
// The same with the setter held in place inside the tween instead of behind a second function: with a
// setter of a pointer or two (a widget, bound with SetTarget), one started in play costs no heap.
template <class Setter>
Tween TweenIntInPlace(int from, int to, Setter setter, float duration);
Tween TweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween TweenVec2(Vec2 from, Vec2 to, std::function<void(Vec2)> setter, float duration);
Tween TweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween TweenVec3(Vec3 from, Vec3 to, std::function<void(Vec3)> setter, float duration);
Tween TweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
Tween TweenColor(Color from, Color to, std::function<void(Color)> setter, float duration);

// Transform helpers: world position, local position, local scale.
Tween TweenPosition(Transform& transform, Vec3 to, float duration);
Tween TweenLocalPosition(Transform& transform, Vec3 to, float duration);
Tween TweenScale(Transform& transform, Vec3 to, float duration);
Tween TweenScale(Transform& transform, float to, float duration);

// An empty sequence to fill with Append, Join, Insert, AppendInterval and AppendCallback.
TweenSequence MakeSequence();
// Runs `action` once after `seconds` (scaled time, or real time when asked).
Tween DelayedCall(float seconds, std::function<void()> action, bool unscaledTime = false);

// Kills the tweens bound to `target` (or to the transform's object); returns how many.
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const Transform& transform, bool complete = false);

template <class Setter>
Tween TweenIntInPlace(int from, int to, Setter setter, float duration) {
    const double end[4] = {static_cast<double>(to), 0, 0, 0};
    Tween t = TweenManager::Get().CreateValue(
        1, true, nullptr, [setter](const double* in) { setter(static_cast<int>(std::lround(in[0]))); }, end,
        duration);
    t.SetFrom(from);
    return t;
}

}  // namespace engine
