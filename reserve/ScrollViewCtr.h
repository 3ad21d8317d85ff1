#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class Scrollbar;
}

// Scroll buttons: while held they move a scrollbar towards one end; the "-est" ones jump to it.
class ScrollViewCtr : public engine::Component {
public:
    static constexpr float kJumpRate = 300;

    engine::Ref<engine::ui::Scrollbar> _Scrollbar;
    engine::SequenceHandle _scrollSequence;
    float ScrollSpeed = 0.2f;  // scrollbar units per second

    void ScrollLeft() { BeginScroll(-1, 1); }
    void ScrollRight() { BeginScroll(+1, 1); }
    void ScrollLeftest() { BeginScroll(-1, kJumpRate); }
    void ScrollRightest() { BeginScroll(+1, kJumpRate); }
    void StopScroll();

private:
    void BeginScroll(int direction, float rate);
    engine::Sequence Scroll(int direction, float rate);
};
