#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class TweenManager;
namespace tween_detail {
struct TweenData;
}

// A handle to a running value animation (or, as TweenSequence, to a sequence). Cheap to copy; safe to keep
// after the tween is gone: every call then does nothing and IsActive() answers false.
//
// A tween starts at once, reads its start value on its first step after the delay (unless SetFrom fixed
// it), lands exactly on its end value, and is killed when it completes (unless SetAutoKill(false)).
// A tween added to a sequence is played by that sequence: its own Pause, Play, Restart, Complete and Kill
// do nothing; control the sequence instead.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // loops: the number of plays, -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // True: runs on real time, unaffected by the time scale (a paused game).
    Tween& SetUnscaledTime(bool unscaled = true);
    // The tween dies with this object (a GameObject, or a component).
    Tween& SetTarget(Object* target);
    Tween& SetAutoKill(bool autoKill);
    // Fixes the start value instead of reading it when the tween starts.
    Tween& SetFrom(float from);
    Tween& SetFrom(int from);
    Tween& SetFrom(Vec2 from);
    Tween& SetFrom(Vec3 from);
    Tween& SetFrom(Color from);
    // Called after every step that changed the value, and when completing.
    Tween& OnUpdate(std::function<void()> action);
    Tween& OnComplete(std::function<void()> action);

    void Pause();
    void Play();
    // From the start again (delay included), with the start value it had.
    void Restart();
    // Straight to the end value (ignored for endless loops), with the completion action.
    void Complete();
    // Stops at once, leaving the value where it is (or at the end with complete = true).
    void Kill(bool complete = false);

    // Length of one play, or of every play (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    // Time played since the delay, loops included.
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class TweenSequence;
    tween_detail::TweenData* Data() const;
    TweenManager* Manager() const;
    bool Controllable() const;

    uint64_t world_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
