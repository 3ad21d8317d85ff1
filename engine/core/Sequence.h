#pragma once
#include "engine/core/Portable.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct SequenceEntry;

// A timed sequence: a coroutine that a component runs over several frames.
//
//   engine::Sequence Blink() {
//       for (int i = 0; i < 3; ++i) { Hide(); co_await engine::WaitSeconds(0.1f); Show(); }
//   }
//   StartSequence(Blink());
//
// A sequence may co_await another Sequence: the inner one runs to its end first.
class Sequence {
public:
    struct promise_type {
        portable::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence{portable::coroutine_handle<promise_type>::from_promise(*this)}; }
        portable::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            portable::coroutine_handle<> await_suspend(portable::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return portable::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from a pool of freed ones, so a sequence started in play (a coin's rise) costs no heap
        // once one of its size has run before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = portable::coroutine_handle<promise_type>;

    // Tops up the pool of freed frames to `count` of every size up to `frameBytes`, so that as many
    // sequences of those sizes can run at once in play before the first of them costs any heap.
    static void ReserveFrames(std::size_t frameBytes, std::size_t count);

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a sequence from another one runs it in place.
    bool await_ready() const noexcept { return done(); }
    portable::coroutine_handle<> await_suspend(portable::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a running sequence so that it can be stopped; 0 is "none".
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedStep, Until };

// What the running sequence waits for; the awaitables below fill it in.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;         // scaled or real time to resume at
    int64_t afterFrame = 0;   // resume in a frame later than this one
    uint64_t afterFixedStep = 0;
    std::function<bool()> predicate;
};

namespace detail {
// The sequence being resumed right now (set by the scheduler around every resume).
SequenceEntry* CurrentEntry();
void SetWait(WaitState&& w, portable::coroutine_handle<> h);
}  // namespace detail

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(portable::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(portable::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(portable::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(portable::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(portable::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
