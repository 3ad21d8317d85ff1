#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's logger. The game's start-up turns `enabled` off; messages are then produced but dropped.
class Debug {
public:
    static bool enabled;
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // Where shown messages go (standard error by default). Tests install their own to capture output.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    static void ResetSink();

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
