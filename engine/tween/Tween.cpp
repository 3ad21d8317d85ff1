/*
 * Turns a small handle into access to pooled tween state, looking it up afresh on each call
 * instead of holding a pointer. Setters write straight into the found data and return the handle
 * for chaining; on a dead handle they change nothing. Playback controls first pass Controllable,
 * which refuses tweens held by a sequence, and leave the restart, completion and kill work to the
 * manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::kNoSlot;

TweenManager* Tween::Manager() const {
    // World 0 marks a default-made handle. Comparing serials rejects a handle from an earlier
    // manager even if its slot and generation happen to match a tween in the current one.
    if (world_ == 0 || !Engine::HasCurrent()) return nullptr;
    auto* m = Engine::Current().FindService<TweenManager>();
    return m && m->serial_ == world_ ? m : nullptr;
}

tween_detail::TweenData* Tween::Data() const {
    TweenManager* m = Manager();
    return m ? m->Find(slot_, generation_) : nullptr;
}

bool Tween::Controllable() const {
    auto* d = Data();
    return d && d->parent == kNoSlot;
}

bool Tween::IsActive() const { return Data() != nullptr; }

bool Tween::IsPlaying() const {
    auto* d = Data();
    if (!d) return false;
    if (d->parent != kNoSlot) {
        // A nested tween's own flag says nothing about whether its timeline runs, so the question
        // climbs to the outermost sequence.
        Tween parent = Manager()->HandleOf(d->parent);
        return parent.IsPlaying();
    }
    return d->playing && !d->completed;
}

bool Tween::IsComplete() const {
    auto* d = Data();
    return d && d->completed;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = Data()) d->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* d = Data()) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 means endless and 0 still plays
        // once.
        d->loops = loops < 0 ? -1 : std::max(loops, 1);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* d = Data()) d->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* d = Data()) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* d = Data()) {
        // Kept apart from the reference so that having no target can be told from having one that
        // has died.
        d->hasTarget = target != nullptr;
        d->target = target;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* d = Data()) d->autoKill = autoKill;
    return *this;
}

namespace {
Tween& SetFromValues(Tween& t, tween_detail::TweenData* d, int components, const double* v) {
    if (!d) return t;
    // Only the component count is compared: a Vec2 is refused by a three-component tween, while a
    // float is accepted by an integer one.
    if (d->isSequence || d->components != components) {
        Debug::LogWarning("Tween::SetFrom: the value does not match the tween's kind");
        return t;
    }
    for (int i = 0; i < components; ++i) d->from[i] = v[i];
    d->fromGiven = true;
    return t;
}
}  // namespace

Tween& Tween::SetFrom(float from) {
    double v[1] = {from};
    return SetFromValues(*this, Data(), 1, v);
}
Tween& Tween::SetFrom(int from) {
    double v[1] = {static_cast<double>(from)};
    return SetFromValues(*this, Data(), 1, v);
}
Tween& Tween::SetFrom(Vec2 from) {
    double v[2] = {from.x, from.y};
    return SetFromValues(*this, Data(), 2, v);
}
Tween& Tween::SetFrom(Vec3 from) {
    double v[3] = {from.x, from.y, from.z};
    return SetFromValues(*this, Data(), 3, v);
}
Tween& Tween::SetFrom(Color from) {
    double v[4] = {from.r, from.g, from.b, from.a};
    return SetFromValues(*this, Data(), 4, v);
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (auto* d = Data()) d->onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* d = Data()) d->onComplete = std::move(action);
    return *this;
}

void Tween::Pause() {
    if (Controllable()) Data()->playing = false;
}

void Tween::Play() {
    if (Controllable()) Data()->playing = true;
}

void Tween::Restart() {
    if (Controllable()) Manager()->RestartNow(slot_);
}

void Tween::Complete() {
    if (Controllable()) Manager()->CompleteNow(slot_);
}

void Tween::Kill(bool complete) {
    if (!Controllable()) return;
    TweenManager* m = Manager();
    if (complete) m->CompleteNow(slot_);
    // Completing may already have killed the tween, through auto-kill or a callback, so the handle
    // is looked up again.
    if (Data()) m->Kill(slot_);
}

float Tween::Duration(bool includeLoops) const {
    auto* d = Data();
    if (!d) return 0;
    return static_cast<float>(includeLoops ? TweenManager::Total(*d) : d->duration);
}

float Tween::Elapsed() const {
    auto* d = Data();
    return d ? static_cast<float>(d->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    auto* d = Data();
    // A zero length cannot be divided by: such a tween reports no loops until completed, then its
    // full count.
    if (!d || d->duration <= 0) return d && d->completed ? std::max(d->loops, 1) : 0;
    int n = static_cast<int>(std::floor(d->elapsed / d->duration));
    // With duration 2 and 3 loops, 5 seconds elapsed gives 2 and 6 seconds gives 3.
    return d->loops < 0 ? n : std::min(n, std::max(d->loops, 1));
}

}  // namespace engine
