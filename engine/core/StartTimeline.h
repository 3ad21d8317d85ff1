#pragma once
#include <string_view>

namespace engine {

// Where the start-up's time goes: with --verbose each step of the way to the first frame logs the
// milliseconds since the program's static start-up (dynamic linking comes before and is not counted).
//
//   StartTimeline::Enable(true);
//   StartTimeline::Mark("window open");   // "Start: 41.2 ms window open (+12.0)"
class StartTimeline {
public:
    static void Enable(bool on);
    static bool enabled();
    static void Mark(std::string_view step);
    static double MillisecondsSinceStart();
};

}  // namespace engine
