/*
 * Funnels the three log levels into Write, which drops the message when logging is off, else hands
 * it to the installed sink or, without one, to standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/ProcessState.h"

namespace engine {

bool Debug::enabled = true;

namespace {
// A function-local static is built on first use, so even code running during static initialisation
// can install a sink or log.
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
const bool registered = ProcessState::Register("Debug", [] {
    Debug::enabled = true;
    Debug::ResetSink();
});
}  // namespace

void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Debug::ResetSink() { CurrentSink() = nullptr; }

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    if (!enabled) return;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace engine
