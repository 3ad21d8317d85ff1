/*
 * Turns typed getters, setters and end values into the untyped form the tween manager takes: up to
 * four doubles read and written through two closures. Slots converts each value type to and from
 * those doubles, and Make, MakeDirect and MakeFrom build the closures on top of it. The public
 * functions pick a type and one of these builders. Transform helpers also bind the tween to the
 * transform's object, which is what KillTweensOf looks for.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// How a value type travels through the tween's four double slots.
template <class T>
struct Slots;
// Each specialisation gives the number of doubles it uses (n), Put to write them and Get to read
// them back. Put and Get must agree on the order, and n may not exceed 4, the size of the end
// buffers below.
template <>
struct Slots<float> {
    static constexpr int n = 1;
    static void Put(float v, double* o) { o[0] = v; }
    static float Get(const double* i) { return static_cast<float>(i[0]); }
};
template <>
struct Slots<int> {
    static constexpr int n = 1;
    static void Put(int v, double* o) { o[0] = v; }
    // In-between values are rounded to the nearest integer, halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3. A plain cast would cut 2.9 down to 2 and reach the end value late.
    static int Get(const double* i) { return static_cast<int>(std::lround(i[0])); }
};
template <>
struct Slots<Vec2> {
    static constexpr int n = 2;
    static void Put(Vec2 v, double* o) {
        o[0] = v.x;
        o[1] = v.y;
    }
    static Vec2 Get(const double* i) { return {static_cast<float>(i[0]), static_cast<float>(i[1])}; }
};
template <>
struct Slots<Vec3> {
    static constexpr int n = 3;
    static void Put(Vec3 v, double* o) {
        o[0] = v.x;
        o[1] = v.y;
        o[2] = v.z;
    }
    static Vec3 Get(const double* i) {
        return {static_cast<float>(i[0]), static_cast<float>(i[1]), static_cast<float>(i[2])};
    }
};
template <>
struct Slots<Color> {
    static constexpr int n = 4;
    static void Put(Color v, double* o) {
        o[0] = v.r;
        o[1] = v.g;
        o[2] = v.b;
        o[3] = v.a;
    }
    static Color Get(const double* i) {
        return {static_cast<float>(i[0]), static_cast<float>(i[1]), static_cast<float>(i[2]), static_cast<float>(i[3])};
    }
};

// Wraps the typed functions in closures over doubles. An empty getter or setter is passed on as an
// empty function instead of being wrapped, because a wrapper would look callable and then throw
// when it called the empty function inside.
template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    // Only the first n entries carry the end value; the rest stay zero.
    double end[4] = {0, 0, 0, 0};
    Slots<T>::Put(to, end);
    std::function<void(double*)> get;
    if (getter) get = [g = std::move(getter)](double* out) { Slots<T>::Put(g(), out); };
    std::function<void(const double*)> set;
    if (setter) set = [s = std::move(setter)](const double* in) { s(Slots<T>::Get(in)); };
    return TweenManager::Get().CreateValue(Slots<T>::n, std::is_same_v<T, int>, std::move(get), std::move(set), end,
                                           duration);
}

// The same for a getter and setter known here: each wrapped in one small closure, which the tween's own
// functions hold in place, where wrapping a std::function in another takes the heap twice per tween.
template <class T, class Getter, class Setter>
Tween MakeDirect(Getter getter, Setter setter, T to, float duration) {
    double end[4] = {0, 0, 0, 0};
    Slots<T>::Put(to, end);
    // The closure is only as large as the getter it captures. The transform helpers capture a
    // single pointer; a getter or setter with larger captures could need the heap after all.
    std::function<void(double*)> get = [getter](double* out) { Slots<T>::Put(getter(), out); };
    std::function<void(const double*)> set = [setter](const double* in) { setter(Slots<T>::Get(in)); };
    return TweenManager::Get().CreateValue(Slots<T>::n, std::is_same_v<T, int>, std::move(get), std::move(set), end,
                                           duration);
}

// Builds a tween without a getter, so the start value has to come from SetFrom before the handle
// is returned.
template <class T>
Tween MakeFrom(T from, T to, std::function<void(T)> setter, float duration) {
    Tween t = Make<T>(nullptr, std::move(setter), to, duration);
    t.SetFrom(from);
    return t;
}

}  // namespace

// The getter is kept in the tween and not called here, so whatever it captures must stay valid for
// as long as the tween may call it.
Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Make<float>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenFloat(float from, float to, std::function<void(float)> setter, float duration) {
    return MakeFrom<float>(from, to, std::move(setter), duration);
}
Tween TweenInt(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
    return Make<int>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenInt(int from, int to, std::function<void(int)> setter, float duration) {
    return MakeFrom<int>(from, to, std::move(setter), duration);
}
Tween TweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return Make<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenVec2(Vec2 from, Vec2 to, std::function<void(Vec2)> setter, float duration) {
    return MakeFrom<Vec2>(from, to, std::move(setter), duration);
}
Tween TweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return Make<Vec3>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenVec3(Vec3 from, Vec3 to, std::function<void(Vec3)> setter, float duration) {
    return MakeFrom<Vec3>(from, to, std::move(setter), duration);
}
// A colour fills all four slots, alpha included, so the setter also receives alpha when only the
// other channels differ.
Tween TweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Make<Color>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenColor(Color from, Color to, std::function<void(Color)> setter, float duration) {
    return MakeFrom<Color>(from, to, std::move(setter), duration);
}

// The transform is reached only while its object lives: the tween's target check guards every call.
Tween TweenPosition(Transform& t, Vec3 to, float duration) {
    // Both closures copy the pointer and do not own the transform, so the SetTarget call is
    // required: without it nothing would tie the tween to the object's life.
    Transform* p = &t;
    return MakeDirect<Vec3>([p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, duration)
        .SetTarget(&t.gameObject());
}
Tween TweenLocalPosition(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    // Reads and writes the local field directly, where TweenPosition goes through position() and
    // SetPosition.
    return MakeDirect<Vec3>([p] { return p->localPosition; }, [p](Vec3 v) { p->localPosition = v; }, to,
                            duration)
        .SetTarget(&t.gameObject());
}
Tween TweenScale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return MakeDirect<Vec3>([p] { return p->localScale; }, [p](Vec3 v) { p->localScale = v; }, to, duration)
        .SetTarget(&t.gameObject());
}
// Each axis goes from its own start to the same end: a scale of (1, 2, 4) with `to` 2 ends at (2,
// 2, 2).
Tween TweenScale(Transform& t, float to, float duration) { return TweenScale(t, Vec3{to, to, to}, duration); }

TweenSequence MakeSequence() { return TweenManager::Get().CreateSequence(); }

// The interval sets the duration and the callback is appended at that end: 2 seconds put it at
// time 2, while a negative delay counts as 0. The sequence is returned as a plain Tween, which
// loses nothing because TweenSequence adds no data members of its own.
Tween DelayedCall(float seconds, std::function<void()> action, bool unscaledTime) {
    TweenSequence s = MakeSequence();
    s.AppendInterval(seconds).AppendCallback(std::move(action)).SetUnscaledTime(unscaledTime);
    return s;
}

int KillTweensOf(const Object* target, bool complete) { return TweenManager::Get().KillTweensOf(target, complete); }
// Uses the same game object pointer that the transform helpers pass to SetTarget. Other tweens
// bound to that object are therefore killed too, not just those of its transform.
int KillTweensOf(const Transform& t, bool complete) { return KillTweensOf(&t.gameObject(), complete); }

}  // namespace engine
