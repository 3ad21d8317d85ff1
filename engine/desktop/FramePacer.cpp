/*
 * Holds the frame loop to a target rate, either by sleeping until a deadline or by checking that
 * the display already does the waiting. The loop calls BeginFrame, does its work, then calls Wait,
 * which returns the time since the previous Wait. Both modes share the time of the last frame; the
 * deadline is kept up only while sleeping.
 */
#include "engine/desktop/FramePacer.h"

#include <cmath>
#include <thread>

namespace engine::desktop {

FramePacer::FramePacer(NowFunction now, SleepFunction sleepUntil)
    : now_(std::move(now)), sleep_(std::move(sleepUntil)) {
    if (!now_) now_ = [] { return Clock::now(); };
    if (!sleep_) sleep_ = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

void FramePacer::SetTargetFrameRate(int fps) {
    if (fps == rate_) return;
    rate_ = fps;
    started_ = false;  // a new beat from the next frame
}

void FramePacer::SetDisplayPaced(bool on) {
    displayPaced_ = on;
    fastFrames_ = 0;
}

void FramePacer::BeginFrame() {
    frameStart_ = now_();
    frameBegun_ = true;
}

// At 60 Hz and 30 fps, n is 2 and shows exactly 30. At 144 Hz and 60 fps, 2.4 rounds to 2, which
// shows 72, more than 3 away, so the result is 0.
int FramePacer::SwapIntervalFor(int refreshHz, int fps) {
    if (refreshHz <= 0 || fps <= 0) return 0;
    const double perFrame = static_cast<double>(refreshHz) / fps;
    const int n = static_cast<int>(std::lround(perFrame));
    if (n < 1) return 0;
    const double shown = static_cast<double>(refreshHz) / n;
    return std::fabs(shown - fps) <= 0.05 * fps ? n : 0;
}

double FramePacer::Wait() {
    using namespace std::chrono;
    Clock::time_point now = now_();
    work_ = frameBegun_ ? duration<double>(now - frameStart_).count() : 0.0;
    frameBegun_ = false;
    const bool limited = rate_ > 0;
    const auto period = limited ? duration_cast<Clock::duration>(duration<double>(1.0 / rate_))
                                : duration_cast<Clock::duration>(duration<double>(1.0 / 60));
    if (!started_) {
        started_ = true;
        last_ = now;
        deadline_ = now + period;
        return duration<double>(period).count();
    }
    if (limited && displayPaced_) {
        // The swap before this frame waited for the display; a driver that ignores the interval shows
        // itself by frames that come too soon.
        if (now - last_ < duration_cast<Clock::duration>(period * kFastFraction))
            ++fastFrames_;
        else
            fastFrames_ = 0;
        if (fastFrames_ >= kFastFramesToDistrust) {
            displayPaced_ = false;
            // The deadline was not advanced while the display paced, so it starts afresh here.
            deadline_ = now + period;
        }
        if (now - last_ > 2 * period) ++late_;
    } else if (limited) {
        if (now < deadline_) {
            sleep_(deadline_);
            now = now_();
        }
        if (now - deadline_ > period) {
            ++late_;
            deadline_ = now + period;
        } else {
            // Stepping from the old deadline, not from now, keeps small oversleeps from adding up.
            deadline_ += period;
        }
    }
    const double elapsed = duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

}  // namespace engine::desktop
