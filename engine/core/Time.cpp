/*
 * Holds the engine's shared clock values as plain statics and hands ProcessState a reset function
 * during static initialisation, so they can be put back to their starting values.
 */
#include "engine/core/Time.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
const bool registered = ProcessState::Register("Time", &Time::Reset);
}

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
int64_t Time::frameCount = 0;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::fixedTime = 0;
double Time::realtimeSinceStartup = 0;
bool Time::inFixedStep = false;

// Repeats the initialisers above by hand, so a changed default must be changed in both places.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
    inFixedStep = false;
}

}  // namespace engine
