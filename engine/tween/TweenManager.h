#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenData.h"

namespace engine {

class Object;
class TweenSequence;

// Runs the value animations of one world, in the Tweens phase of every frame: each tween advances by the
// frame's scaled time, or by its real time when it is set to ignore the time scale. Tweens live in a
// reused pool, so running them allocates nothing. A tween with a target dies silently (no more values, no
// callbacks) once its target object is destroyed.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Get() { return Engine::Current().Service<TweenManager>(); }

    // One frame of every running tween (the Tweens phase calls it with the frame's times).
    void Advance(float scaledDelta, float unscaledDelta);

    // Kills every tween and sequence (optionally sending each to its end first); returns how many.
    int KillAll(bool complete = false);
    // Kills the tweens and sequences whose target is `target`; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    // Tweens and sequences alive at top level (nested ones are counted with their sequence).
    size_t activeCount() const;
    // Grows the pool ahead of a busy scene.
    void Reserve(size_t tweens);

    // Creation, used by the free functions of Tweens.h.
    Tween CreateValue(int components, bool integer, std::function<void(double*)> get,
                      std::function<void(const double*)> set, const double* to, float duration);
    TweenSequence CreateSequence();

private:
    friend class Tween;
    friend class TweenSequence;
    using Data = tween_detail::TweenData;

    Data* Find(uint32_t slot, uint32_t generation);
    const Data* Find(uint32_t slot, uint32_t generation) const;
    Data& At(uint32_t slot) { return *slots_[slot]; }
    uint32_t NewSlot();
    Tween HandleOf(uint32_t slot) const;

    void Step(uint32_t slot, double dt);
    void Begin(uint32_t slot);
    void GotoTime(uint32_t slot, double t);
    void ApplyValueAt(Data& d, double t);
    void SequenceGoto(uint32_t slot, double t);
    bool Range(uint32_t slot, double from, double to, bool inclusiveFrom);
    void ChildGoto(uint32_t child, double t, bool forward);
    void Rewind(uint32_t slot);
    void Finish(uint32_t slot);
    void Kill(uint32_t slot);
    void CompleteNow(uint32_t slot);
    void RestartNow(uint32_t slot);
    void Compact();
    bool TargetOk(const Data& d) const { return !d.hasTarget || d.target.alive(); }
    static double Total(const Data& d);
    static double NestedLength(const Data& d);

    uint64_t serial_;
    int hookId_ = 0;
    bool advancing_ = false;
    std::vector<std::unique_ptr<Data>> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> roots_;
    std::vector<uint32_t> released_;  // killed, freed once no frame runs through them
};

}  // namespace engine
