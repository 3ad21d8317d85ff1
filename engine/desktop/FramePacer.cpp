#include "engine/desktop/FramePacer.h"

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

double FramePacer::Wait() {
    using namespace std::chrono;
    const bool limited = rate_ > 0;
    const auto period = limited ? duration_cast<Clock::duration>(duration<double>(1.0 / rate_))
                                : duration_cast<Clock::duration>(duration<double>(1.0 / 60));
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        last_ = now;
        deadline_ = now + period;
        return duration<double>(period).count();
    }
    if (limited) {
        if (now < deadline_) {
            sleep_(deadline_);
            now = now_();
        }
        if (now - deadline_ > period) {
            ++late_;
            deadline_ = now + period;
        } else {
            deadline_ += period;
        }
    }
    const double elapsed = duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

}  // namespace engine::desktop
