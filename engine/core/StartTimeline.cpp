#include "engine/core/StartTimeline.h"

#include <chrono>
#include <cstdio>

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
// Taken while the program's statics are made, before main runs.
const Clock::time_point processStart = Clock::now();
bool on = false;
double lastMark = 0;
const bool registered = ProcessState::Register("StartTimeline", [] {
    on = false;
    lastMark = 0;
});
}  // namespace

void StartTimeline::Enable(bool enable) { on = enable; }

bool StartTimeline::enabled() { return on; }

double StartTimeline::MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
}

void StartTimeline::Mark(std::string_view step) {
    if (!on) return;
    const double now = MillisecondsSinceStart();
    // Straight to standard error, not through the logger: tests capture the log, and this is for people.
    std::fprintf(stderr, "Start: %.1f ms %.*s (+%.1f)\n", now, static_cast<int>(step.size()), step.data(),
                 now - lastMark);
    lastMark = now;
}

}  // namespace engine
