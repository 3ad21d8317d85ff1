#pragma once
#include <chrono>
#include <functional>

namespace engine::desktop {

// Keeps frames on a fixed beat: each frame has a deadline one period after the previous one, and the
// pacer sleeps until it. A frame that runs late does not make the next ones rush to catch up: the beat
// starts again from the late frame, so the game slows down evenly rather than stuttering.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = std::function<Clock::time_point()>;
    using SleepFunction = std::function<void(Clock::time_point)>;

    // The clock and the sleep are replaceable so the beat can be checked without waiting.
    explicit FramePacer(NowFunction now = {}, SleepFunction sleepUntil = {});

    // Frames per second; <= 0 means no limit (the frame returns at once).
    void SetTargetFrameRate(int framesPerSecond);
    int targetFrameRate() const { return rate_; }

    // Call once per frame, after the frame's work: waits for the deadline, then gives the real seconds
    // since the previous call (the time the next frame should advance by). The first call gives one
    // period (or 1/60 s without a limit).
    double Wait();

    // Number of frames that missed their deadline by more than a period.
    long lateFrames() const { return late_; }

private:
    NowFunction now_;
    SleepFunction sleep_;
    int rate_ = 30;
    bool started_ = false;
    Clock::time_point deadline_{};
    Clock::time_point last_{};
    long late_ = 0;
};

}  // namespace engine::desktop
