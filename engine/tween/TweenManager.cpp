/*
 * Advances pooled tweens once a frame and turns their elapsed time into values. Advance walks the
 * top-level slots and Step spends the delay, then GotoTime either writes a value or moves a
 * sequence's play head, whose Range drives the children through ChildGoto and back into GotoTime
 * for nested sequences. Setters and callbacks run in the middle of this and may kill the tween
 * being played, so the code notes its generation beforehand and checks it afterwards. Kill only
 * marks a slot dead; Compact, at the end of a frame, makes it reusable.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

using tween_detail::kNoSlot;
using tween_detail::SequenceItem;

namespace {
// Starts at 1 because handles use 0 for no world.
uint64_t gNextSerial = 1;
constexpr double kForever = std::numeric_limits<double>::infinity();

bool Forward(const tween_detail::TweenData& d, int64_t loop) {
    // Under Yoyo the odd rounds run backwards: round 0 forward, 1 back, 2 forward.
    return !(d.loopType == LoopType::Yoyo && (loop & 1));
}
}  // namespace

TweenManager::TweenManager() : serial_(gNextSerial++) {
    hookId_ = Engine::Current().AddHook(FramePhase::Tweens,
                                        [this] { Advance(Time::deltaTime, Time::unscaledDeltaTime); });
    Reserve(64);
}

TweenManager::~TweenManager() {
    // The hook captures this manager, so it must not outlive it; the engine itself may already be
    // gone.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hookId_);
}

void TweenManager::Reserve(size_t tweens) {
    slots_.reserve(tweens);
    free_.reserve(tweens);
    roots_.reserve(tweens);
    released_.reserve(tweens);
    // The slots themselves too, free from the start (the lowest taken first, as if made on demand): the
    // first animations of a running stage (a message popping up) take one without the heap.
    if (slots_.size() >= tweens) return;
    const auto first = static_cast<uint32_t>(slots_.size());
    while (slots_.size() < tweens) {
        slots_.push_back(std::make_unique<Data>());
        slots_.back()->items.reserve(4);  // a sequence's usual few steps
    }
    for (auto slot = static_cast<uint32_t>(tweens); slot-- > first;) free_.push_back(slot);
}

// ---- pool ----

TweenManager::Data* TweenManager::Find(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Data& d = *slots_[slot];
    return d.live && d.generation == generation ? &d : nullptr;
}

const TweenManager::Data* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Data& d = *slots_[slot];
    return d.live && d.generation == generation ? &d : nullptr;
}

uint32_t TweenManager::NewSlot() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        // Each slot has its own allocation, so a Data reference held during a callback stays valid
        // when that callback creates tweens and the vector grows.
        slots_.push_back(std::make_unique<Data>());
    }
    Data& d = At(slot);
    d.live = true;
    roots_.push_back(slot);
    return slot;
}

Tween TweenManager::HandleOf(uint32_t slot) const {
    Tween t;
    t.world_ = serial_;
    t.slot_ = slot;
    t.generation_ = slots_[slot]->generation;
    return t;
}

Tween TweenManager::CreateValue(int components, bool integer, std::function<void(double*)> get,
                                std::function<void(const double*)> set, const double* to, float duration) {
    uint32_t slot = NewSlot();
    Data& d = At(slot);
    d.components = std::clamp(components, 1, 4);
    d.integer = integer;
    d.get = std::move(get);
    d.set = std::move(set);
    for (int i = 0; i < d.components; ++i) d.to[i] = to[i];
    d.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

TweenSequence TweenManager::CreateSequence() {
    uint32_t slot = NewSlot();
    At(slot).isSequence = true;
    Tween t = HandleOf(slot);
    TweenSequence s;
    s.world_ = t.world_;
    s.slot_ = t.slot_;
    s.generation_ = t.generation_;
    return s;
}

void TweenManager::Kill(uint32_t slot) {
    Data& d = At(slot);
    if (!d.live) return;
    d.live = false;
    // The generation survives ResetForReuse, so old handles still fail to match once the slot
    // holds a new tween.
    ++d.generation;  // every handle to it goes dead now
    // The data stays intact until Compact, so a callback that kills its own tween does not destroy
    // the function it is running in.
    released_.push_back(slot);
    for (const SequenceItem& it : d.items)
        if (it.child != kNoSlot) Kill(it.child);
}

void TweenManager::Compact() {
    // Tweens since placed in a sequence leave the list too, as their parent plays them. Dead
    // entries go before their slots are freed, so a reused slot is not listed twice.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [this](uint32_t s) { return !At(s).live || At(s).parent != kNoSlot; }),
                 roots_.end());
    for (uint32_t s : released_) {
        At(s).ResetForReuse();
        free_.push_back(s);
    }
    released_.clear();
}

// ---- the frame ----

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    // A nested call from a callback would otherwise step tweens twice and compact the pool under
    // the outer pass.
    if (advancing_) return;
    advancing_ = true;
    // Tweens made during this pass wait for the next frame.
    size_t n = roots_.size();
    // Walks by index because callbacks may append to roots_ and move its storage.
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = roots_[i];
        Data& d = At(slot);
        if (!d.live || d.parent != kNoSlot) continue;
        // Checked before the paused test, so a paused tween with a dead target is released as
        // well.
        if (!TargetOk(d)) {
            Kill(slot);
            continue;
        }
        if (!d.playing || d.completed) continue;
        Step(slot, d.unscaled ? unscaledDelta : scaledDelta);
    }
    advancing_ = false;
    Compact();
}

double TweenManager::Total(const Data& d) {
    if (d.loops < 0) return kForever;
    return d.duration * std::max(d.loops, 1);
}

// Unlike Total, an endless child counts as one play, since a place on a timeline needs a finite
// length.
double TweenManager::NestedLength(const Data& d) { return d.duration * std::max(d.loops, 1); }

void TweenManager::Step(uint32_t slot, double dt) {
    Data& d = At(slot);
    uint32_t gen = d.generation;
    auto alive = [&] { return d.live && d.generation == gen; };
    if (d.delayElapsed < d.delay) {
        d.delayElapsed += dt;
        if (d.delayElapsed < d.delay) return;
        // Time left over after the delay goes into the play: with a delay of 0.5, 0.4 already
        // waited and a step of 0.3, the tween starts 0.2 in.
        dt = d.delayElapsed - d.delay;
        d.delayElapsed = d.delay;
    }
    if (!d.started) Begin(slot);
    double total = Total(d);
    double t = d.elapsed + dt;
    bool done = t >= total;
    if (done) t = total;
    d.elapsed = t;
    GotoTime(slot, t);
    if (!alive()) return;
    // The setter or a sequence callback may have destroyed the target, so this is tested again
    // before onUpdate.
    if (!TargetOk(d)) {
        Kill(slot);
        return;
    }
    if (d.onUpdate) d.onUpdate();
    if (done && alive()) Finish(slot);
}

void TweenManager::Begin(uint32_t slot) {
    Data& d = At(slot);
    d.started = true;
    if (d.isSequence) {
        // Into time order, keeping the order of adding among equal times (insertion sort: no buffer).
        for (size_t i = 1; i < d.items.size(); ++i)
            for (size_t j = i; j > 0 && d.items[j].start < d.items[j - 1].start; --j)
                std::swap(d.items[j], d.items[j - 1]);
        // Makes the first move include items placed exactly at time 0.
        d.begun = false;
        return;
    }
    if (!d.fromGiven && d.get && TargetOk(d)) d.get(d.from);
}

void TweenManager::Finish(uint32_t slot) {
    Data& d = At(slot);
    uint32_t gen = d.generation;
    // Set before the callback so that a Restart inside it can clear the flag; the test below then
    // spares the restarted tween from auto-kill.
    d.completed = true;
    if (d.onComplete && TargetOk(d)) d.onComplete();
    if (d.live && d.generation == gen && d.autoKill && d.completed) Kill(slot);
}

void TweenManager::GotoTime(uint32_t slot, double t) {
    Data& d = At(slot);
    if (d.isSequence)
        SequenceGoto(slot, t);
    else
        ApplyValueAt(d, t);
}

void TweenManager::ApplyValueAt(Data& d, double t) {
    if (!TargetOk(d) || !d.set) return;
    // A tween without length goes straight to its end value.
    double u = 1;
    if (d.duration > 0) {
        auto loop = static_cast<int64_t>(std::floor(t / d.duration));
        double p = t - static_cast<double>(loop) * d.duration;
        // The exact end belongs to the last round, not to one after it. With duration 2 and 3
        // loops, t = 6 gives loop 3, which becomes loop 2 with p = 2, so u is 1 and not 0. With
        // Yoyo and 2 loops, t = 4 ends in a backward round, back on the start value.
        if (d.loops >= 0 && loop >= std::max(d.loops, 1)) {
            loop = std::max(d.loops, 1) - 1;
            p = d.duration;
        }
        u = std::clamp(p / d.duration, 0.0, 1.0);
        if (!Forward(d, loop)) u = 1 - u;
    }
    // The ends are written as given, not recomputed, so a finished tween sits exactly on its value.
    float e = EaseValue(d.ease, static_cast<float>(u));
    double v[4];
    for (int i = 0; i < d.components; ++i) {
        double x = e >= 1 ? d.to[i] : (e <= 0 ? d.from[i] : d.from[i] + (d.to[i] - d.from[i]) * e);
        v[i] = d.integer ? std::round(x) : x;
    }
    d.set(v);
}

// Moves a sequence's play head to time t of its whole play (loops included), walking every pass crossed.
void TweenManager::SequenceGoto(uint32_t slot, double t) {
    Data& s = At(slot);
    uint32_t gen = s.generation;
    double len = s.duration;
    bool inclusive = false;
    if (!s.begun) {
        s.begun = true;
        s.lastLoop = 0;
        s.lastTime = 0;
        inclusive = true;
    }
    if (len <= 0) {
        if (inclusive) Range(slot, 0, 0, true);
        return;
    }
    auto loop = static_cast<int64_t>(std::floor(t / len));
    double p = t - static_cast<double>(loop) * len;
    if (s.loops >= 0 && loop >= std::max(s.loops, 1)) {
        loop = std::max(s.loops, 1) - 1;
        p = len;
    }
    // In a backward Yoyo round the head counts down: length 3 and t = 4 give round 1, p = 1 and
    // head 2.
    double head = Forward(s, loop) ? p : len - p;

    int64_t cur = s.lastLoop;
    double at = s.lastTime;
    // Finishes each unfinished round up to its own end before entering the next. Going from round
    // 0 to round 5 ends round 0, jumps to round 4, plays it whole and then enters round 5.
    while (cur < loop) {
        if (!Range(slot, at, Forward(s, cur) ? len : 0, inclusive)) return;
        ++cur;
        if (loop - cur >= 2) cur = loop - 1;  // rounds wholly inside one step are skipped, bar the last
        bool restart = s.loopType == LoopType::Restart;
        at = restart || Forward(s, cur) ? 0 : len;
        // Restart jumps back to 0 and counts the items there again. Yoyo turns where the head
        // already stands, so a callback at the turning point is not fired a second time.
        inclusive = restart;
    }
    if (!Range(slot, at, head, inclusive)) return;
    if (s.live && s.generation == gen) {
        s.lastLoop = loop;
        s.lastTime = head;
    }
}

// Plays the timeline from `from` to `to` (either direction): children in the range are moved, callbacks
// passed are fired, in time order (reverse order going backwards). False when the sequence died.
bool TweenManager::Range(uint32_t slot, double from, double to, bool inclusiveFrom) {
    Data& s = At(slot);
    uint32_t gen = s.generation;
    auto alive = [&] { return s.live && s.generation == gen; };
    bool forward = to >= from;
    size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        const SequenceItem& it = s.items[forward ? k : n - 1 - k];
        double start = it.start, end = it.start + it.length;
        bool touched;
        // The starting point is left out and the end point included, so steps 0 to 0.5 and 0.5 to
        // 1 fire a callback at 0.5 once, in the first step.
        if (it.length <= 0)
            touched = forward ? ((inclusiveFrom ? start >= from : start > from) && start <= to)
                              : (start < from && start >= to);
        else
            touched = forward ? (start <= to && end > from) : (start < from && end >= to);
        if (!touched) continue;
        if (it.child == kNoSlot) {
            if (it.callback && TargetOk(s)) it.callback();
        } else {
            // Clamping lands a child on its exact end when the head jumps past it: a child at 1
            // with length 2, crossed from 2.5 to 3.5, is sent to 2.
            ChildGoto(it.child, std::clamp(to - start, 0.0, it.length), forward);
        }
        if (!alive()) return false;
    }
    return true;
}

void TweenManager::ChildGoto(uint32_t child, double t, bool forward) {
    Data& c = At(child);
    if (!c.live || !TargetOk(c)) return;  // a child whose target died stays silent
    uint32_t gen = c.generation;
    // The start value is read when the head first reaches the child, so it picks up what earlier
    // children left behind.
    if (!c.started) Begin(child);
    c.elapsed = t;
    GotoTime(child, t);
    if (!c.live || c.generation != gen) return;
    if (c.onUpdate && TargetOk(c)) c.onUpdate();
    if (!c.live || c.generation != gen) return;
    double total = NestedLength(c);
    if (t < total) {
        // Going back below the end re-arms completion, so a later forward pass fires onComplete
        // again; backward passes do not fire it.
        c.completed = false;
    } else if (forward && !c.completed) {
        c.completed = true;
        if (c.onComplete && TargetOk(c)) c.onComplete();
    }
}

// Puts every started child back at its start, latest first, so the earliest start value wins.
void TweenManager::Rewind(uint32_t slot) {
    Data& s = At(slot);
    for (size_t k = s.items.size(); k-- > 0;) {
        const SequenceItem& it = s.items[k];
        if (it.child == kNoSlot) continue;
        Data& c = At(it.child);
        // A child that was not reached has changed nothing and may have no start value to write
        // back.
        if (!c.started) continue;
        c.elapsed = 0;
        c.completed = false;
        if (c.isSequence)
            Rewind(it.child);
        else
            ApplyValueAt(c, 0);
    }
    s.begun = false;
    s.lastLoop = 0;
    s.lastTime = 0;
}

void TweenManager::RestartNow(uint32_t slot) {
    Data& d = At(slot);
    // The started flag stays set, so Begin does not run again and the original start value is
    // kept.
    if (d.started) {
        if (d.isSequence)
            Rewind(slot);
        else
            ApplyValueAt(d, 0);
    }
    d.elapsed = 0;
    d.delayElapsed = 0;
    d.completed = false;
    d.playing = true;
}

void TweenManager::CompleteNow(uint32_t slot) {
    Data& d = At(slot);
    if (d.loops < 0 || d.completed) return;
    uint32_t gen = d.generation;
    d.delayElapsed = d.delay;
    // Even an immediate completion needs the start value read and a sequence's items sorted before
    // the jump to the end.
    if (!d.started) Begin(slot);
    double total = Total(d);
    d.elapsed = total;
    GotoTime(slot, total);
    if (!d.live || d.generation != gen) return;
    if (d.onUpdate && TargetOk(d)) d.onUpdate();
    if (d.live && d.generation == gen) Finish(slot);
}

// ---- whole-world operations ----

int TweenManager::KillAll(bool complete) {
    int n = 0;
    // The size is read again on each turn, so tweens created by completion callbacks during the
    // loop are killed and counted too.
    for (size_t i = 0; i < roots_.size(); ++i) {
        uint32_t slot = roots_[i];
        Data& d = At(slot);
        if (!d.live || d.parent != kNoSlot) continue;
        if (complete) CompleteNow(slot);
        // Does nothing if completion already killed the tween, and stops an endless one that
        // CompleteNow left alone.
        Kill(slot);
        ++n;
    }
    return n;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (size_t i = 0; i < roots_.size(); ++i) {
        uint32_t slot = roots_[i];
        Data& d = At(slot);
        // Only the target of a top-level entry is compared; a nested tween goes with its sequence.
        if (!d.live || d.parent != kNoSlot || !d.hasTarget || d.target.get() != target) continue;
        if (complete) CompleteNow(slot);
        Kill(slot);
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t slot : roots_) {
        const Data& d = *slots_[slot];
        // Completed tweens kept alive without auto-kill do not count here, though activeCount
        // includes them.
        if (d.live && d.parent == kNoSlot && d.hasTarget && d.target.get() == target && !d.completed) return true;
    }
    return false;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (uint32_t slot : roots_)
        if (slots_[slot]->live && slots_[slot]->parent == kNoSlot) ++n;
    return n;
}

}  // namespace engine
