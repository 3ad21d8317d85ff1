/*
 * Drives a scrollbar with a per-frame sequence that finishes by itself at the end it heads for.
 */
#include "reserve/ScrollViewCtr.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"

void ScrollViewCtr::StopScroll() {
    if (_scrollSequence) StopSequence(_scrollSequence);
    _scrollSequence = {};
}

void ScrollViewCtr::BeginScroll(int direction, float rate) {
    // Stopping first keeps two sequences from pushing the same bar.
    StopScroll();
    _scrollSequence = StartSequence(Scroll(direction, rate));
}

engine::Sequence ScrollViewCtr::Scroll(int direction, float rate) {
    for (;;) {
        engine::ui::Scrollbar* bar = _Scrollbar.get();
        if (!bar) co_return;
        const float v = bar->value();
        if (direction < 0 ? v <= 0 : v >= 1) co_return;
        // At rate 300, speed 0.2 and a 0.02 s frame, the step is 1.2, clamped to the end.
        const float step = ScrollSpeed * rate * engine::Time::deltaTime * static_cast<float>(direction);
        bar->SetValue(std::clamp(v + step, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}
