/*
 * Holds the drawing surface's size and dpi as process-wide values, restored to portrait defaults
 * by Reset, and derives the scale between reference canvas and screen from the size current at the
 * call.
 */
#include "engine/input/Screen.h"

#include <cmath>

#include "engine/core/ProcessState.h"

namespace engine {

int Screen::width = Screen::kDefaultWidth;
int Screen::height = Screen::kDefaultHeight;
float Screen::dpi = 420;

namespace {
const bool registered = ProcessState::Register("Screen", &Screen::Reset);
}

void Screen::Reset() {
    width = kDefaultWidth;
    height = kDefaultHeight;
    dpi = 420;
}

float Screen::ReferenceScaleFactor(Vec2 referenceResolution, float matchWidthOrHeight) {
    if (width <= 0 || height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float logWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
    // Blending logarithms lets opposite factors cancel: twice the width and half the height at
    // match 0.5 give exp2((1 - 1) / 2) = 1.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
