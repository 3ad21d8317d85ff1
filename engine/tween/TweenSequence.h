#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays as one tween, with its own delay and loops.
// Build it before its first step (adding later is refused with a warning). Tweens handed to it must be
// fresh (not yet stepped); endless loops inside a sequence play once. A child's own delay shifts it on the
// timeline. Looping back and forth plays the timeline backwards every second round; callbacks fire
// whenever the play passes their time, in either direction.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& Append(Tween tween);
    // At the same time as the tween, interval or callback added last.
    TweenSequence& Join(Tween tween);
    TweenSequence& Insert(float atTime, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atTime, std::function<void()> callback);

    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    TweenSequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    TweenSequence& SetUnscaledTime(bool unscaled = true) {
        Tween::SetUnscaledTime(unscaled);
        return *this;
    }
    TweenSequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    TweenSequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    TweenSequence& OnUpdate(std::function<void()> action) {
        Tween::OnUpdate(std::move(action));
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> action) {
        Tween::OnComplete(std::move(action));
        return *this;
    }

private:
    friend class TweenManager;
    bool Place(double atTime, Tween tween);
    bool Buildable() const;
};

}  // namespace engine
