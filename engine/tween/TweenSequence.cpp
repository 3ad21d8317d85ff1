/*
 * Tweens and callbacks become items with a start time, while an interval only stretches the
 * duration. Append and Join go through Place with the end of the timeline or the last insert time,
 * so each kind of add has to keep both values up to date. A refused add leaves the timeline as it
 * was, and the call chain goes on.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::kNoSlot;

bool TweenSequence::Buildable() const {
    auto* d = Data();
    if (!d || !d->isSequence) return false;
    if (d->started) {
        Debug::LogWarning("TweenSequence: nothing can be added once the sequence has started");
        return false;
    }
    return true;
}

bool TweenSequence::Place(double atTime, Tween tween) {
    if (!Buildable()) return false;
    TweenManager* m = Manager();
    auto* s = Data();
    auto* c = tween.Data();
    if (!c || c == s || tween.world_ != world_) {
        Debug::LogWarning("TweenSequence: the tween to add is gone");
        return false;
    }
    if (c->parent != kNoSlot || c->started) {
        Debug::LogWarning("TweenSequence: only a fresh tween that belongs to no sequence can be added");
        return false;
    }
    // Walks up from this sequence through its holders. If A holds B, adding A to B meets A's slot
    // on the way and is refused, as the two would otherwise contain each other.
    for (uint32_t p = s->parent; p != kNoSlot; p = m->At(p).parent)
        if (p == tween.slot_) {
            Debug::LogWarning("TweenSequence: a sequence cannot hold a sequence that holds it");
            return false;
        }
    if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence move on
    // A tween placed at 2 with delay 0.5 and nested length 1 starts at 2.5 and takes the duration
    // to at least 3.5. lastInsert stays 2, without the delay, so a joined tween is shifted only by
    // its own.
    double start = std::max(0.0, atTime) + c->delay;
    double length = TweenManager::NestedLength(*c);
    c->parent = slot_;
    s->items.push_back({start, length, tween.slot_, {}});
    s->duration = std::max(s->duration, start + length);
    s->lastInsert = std::max(0.0, atTime);
    return true;
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (auto* s = Data()) Place(s->duration, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    if (auto* s = Data()) Place(s->lastInsert, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, Tween tween) {
    Place(atTime, tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (!Buildable()) return *this;
    auto* s = Data();
    // A Join after an interval lands where the interval begins, not where it ends.
    s->lastInsert = s->duration;
    s->duration += std::max(0.0f, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Data()) return InsertCallback(static_cast<float>(s->duration), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!Buildable()) return *this;
    auto* s = Data();
    double at = std::max(0.0f, atTime);
    s->items.push_back({at, 0, kNoSlot, std::move(callback)});
    s->duration = std::max(s->duration, at);
    s->lastInsert = at;
    return *this;
}

}  // namespace engine
