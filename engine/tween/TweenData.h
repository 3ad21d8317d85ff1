#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

// The state of one tween or sequence, owned by the TweenManager's pool. Not for game code.
namespace engine::tween_detail {

inline constexpr uint32_t kNoSlot = 0xffffffffu;

// A tween placed on a sequence's timeline, or a callback at a time of it.
struct SequenceItem {
    double start = 0;
    double length = 0;         // the child's whole play, loops included; 0 for a callback
    uint32_t child = kNoSlot;  // kNoSlot: a callback
    std::function<void()> callback;
};

struct TweenData {
    uint32_t generation = 0;
    bool live = false;
    bool isSequence = false;
    uint32_t parent = kNoSlot;  // the sequence that holds it

    // Settings.
    Ease ease = Ease::Default;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    double delay = 0;
    bool unscaled = false;
    bool autoKill = true;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Play state.
    bool playing = true;
    bool started = false;
    bool completed = false;
    double delayElapsed = 0;
    double elapsed = 0;  // time played since the delay, loops included

    // A value tween.
    double duration = 0;
    int components = 1;
    bool integer = false;
    bool fromGiven = false;
    double from[4] = {0, 0, 0, 0};
    double to[4] = {0, 0, 0, 0};
    std::function<void(const double*)> set;
    std::function<void(double*)> get;

    // A sequence (its duration is `duration`).
    std::vector<SequenceItem> items;
    double lastInsert = 0;  // where Join places the next tween
    bool begun = false;
    int64_t lastLoop = 0;
    double lastTime = 0;

    void ResetForReuse() {
        uint32_t g = generation;
        std::vector<SequenceItem> keep = std::move(items);
        keep.clear();
        *this = TweenData{};
        generation = g;
        items = std::move(keep);
    }
};

}  // namespace engine::tween_detail
