#pragma once
#include <cstdint>

namespace engine {

// Frame time, read by everything; written only by the engine's frame loop.
class Time {
public:
    static float deltaTime;            // this frame's time, capped and scaled (fixed step inside FixedUpdate)
    static float unscaledDeltaTime;    // this frame's real time, capped
    static float timeScale;            // 0 freezes scaled time
    static float fixedDeltaTime;       // 0.02 s
    static float maximumDeltaTime;     // cap of one frame's real time
    static int64_t frameCount;         // frames begun since start
    static double time;                // scaled time since start
    static double unscaledTime;        // real (capped) time since start
    static double fixedTime;           // scaled time of the last fixed step
    static double realtimeSinceStartup;  // real time since start, uncapped
    static bool inFixedStep;

    static void Reset();
};

}  // namespace engine
