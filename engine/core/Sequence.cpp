#include "engine/core/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::Seconds;
    w.until = Time::time + seconds;
    detail::SetWait(std::move(w), h);
}

void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::Realtime;
    w.until = Time::realtimeSinceStartup + seconds;
    detail::SetWait(std::move(w), h);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::NextFrame;
    w.afterFrame = Time::frameCount;
    detail::SetWait(std::move(w), h);
}

void NextFixedStep::await_suspend(std::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::FixedStep;
    w.afterFixedStep = Engine::Current().fixedStepCount();
    detail::SetWait(std::move(w), h);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    WaitState w;
    w.kind = WaitKind::Until;
    w.afterFrame = Time::frameCount;
    w.predicate = std::move(predicate);
    detail::SetWait(std::move(w), h);
}

}  // namespace engine
