#pragma once
#include <chrono>
#include <functional>

namespace engine::desktop {

// Keeps frames on a fixed beat. The frame loop marks where a frame's work begins (BeginFrame) and calls
// Wait when the frame is drawn, before presenting it: Wait notes the work time, then sleeps until the
// frame's deadline, one period after the previous one, so the picture goes out on the beat whatever the
// frame cost. A frame that runs late does not make the next ones rush to catch up: the beat starts again
// from the late frame, so the game slows down evenly rather than stuttering.
//
// When the display paces the frames (the swap waits for its refresh), Wait does not sleep; if frames then
// come faster than the beat, the driver did not keep the swap interval, and the pacer sleeps again.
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

    // The swap waits for the display at the target rate; Wait only measures.
    void SetDisplayPaced(bool on);
    // Display pacing is on and frames keep to the beat.
    bool displayPaced() const { return displayPaced_; }

    // Call where a frame's work begins.
    void BeginFrame();
    // Call once per frame, after the frame's work: waits for the deadline, then gives the real seconds
    // since the previous call (the time the next frame should advance by). The first call gives one
    // period (or 1/60 s without a limit).
    double Wait();

    // Seconds from the last BeginFrame to the Wait after it: the frame's work, without the wait.
    double workSeconds() const { return work_; }
    // Number of frames that missed their deadline by more than a period.
    long lateFrames() const { return late_; }

    // Frames in a row that come this much faster than the beat tell that the display does not pace.
    static constexpr int kFastFramesToDistrust = 8;
    static constexpr double kFastFraction = 0.8;

    // The swap interval that shows `framesPerSecond` on a display of `refreshHz`: the whole number of
    // refreshes per frame that keeps within 5 % of the rate. 0 when there is none, or the rate is unknown.
    static int SwapIntervalFor(int refreshHz, int framesPerSecond);

private:
    NowFunction now_;
    SleepFunction sleep_;
    int rate_ = 30;
    bool started_ = false;
    bool displayPaced_ = false;
    int fastFrames_ = 0;
    Clock::time_point deadline_{};
    Clock::time_point last_{};
    Clock::time_point frameStart_{};
    bool frameBegun_ = false;
    double work_ = 0;
    long late_ = 0;
};

}  // namespace engine::desktop
