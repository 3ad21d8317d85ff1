#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Freed sequence frames by size, in steps of kFrameStep bytes up to kPooledFrames steps; larger ones go to the
// heap as usual. The lists only grow to the most frames alive at once and are never given back, so they need
// no destructor (a frame freed while the thread ends still finds its list).
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kPooledFrames = 32;
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* tFreeFrames[kPooledFrames] = {};

std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kPooledFrames) return ::operator new(size);
    if (FreeFrame* f = tFreeFrames[c]) {
        tFreeFrames[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kFrameStep);
}

void Sequence::ReserveFrames(std::size_t frameBytes, std::size_t count) {
    const std::size_t classes = std::min(FrameClass(std::max<std::size_t>(frameBytes, 1)) + 1, kPooledFrames);
    for (std::size_t c = 0; c < classes; ++c) {
        std::size_t have = 0;
        for (FreeFrame* f = tFreeFrames[c]; f; f = f->next) ++have;
        for (; have < count; ++have) {
            auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kFrameStep));
            f->next = tFreeFrames[c];
            tFreeFrames[c] = f;
        }
    }
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = FrameClass(size);
    if (c >= kPooledFrames) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = tFreeFrames[c];
    tFreeFrames[c] = f;
}

void WaitSeconds::await_suspend(portable::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::Seconds;
    w.until = Time::time + seconds;
    detail::SetWait(std::move(w), h);
}

void WaitRealtime::await_suspend(portable::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::Realtime;
    w.until = Time::realtimeSinceStartup + seconds;
    detail::SetWait(std::move(w), h);
}

void NextFrame::await_suspend(portable::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::NextFrame;
    w.afterFrame = Time::frameCount;
    detail::SetWait(std::move(w), h);
}

void NextFixedStep::await_suspend(portable::coroutine_handle<> h) const {
    WaitState w;
    w.kind = WaitKind::FixedStep;
    w.afterFixedStep = Engine::Current().fixedStepCount();
    detail::SetWait(std::move(w), h);
}

void WaitUntil::await_suspend(portable::coroutine_handle<> h) {
    WaitState w;
    w.kind = WaitKind::Until;
    w.afterFrame = Time::frameCount;
    w.predicate = std::move(predicate);
    detail::SetWait(std::move(w), h);
}

}  // namespace engine
