#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in this frame. Positions are screen pixels, origin at the bottom-left corner,
// y pointing up (a finger moving towards the top of the screen has a positive delta y).
struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 rawPosition{};    // where the finger first touched down
    Vec2 deltaPosition{};  // movement since the previous frame
    float deltaTime = 0;   // real seconds since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // quick taps on the same spot count up
};

}  // namespace engine
