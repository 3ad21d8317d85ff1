#pragma once
#include "engine/core/Json.h"

namespace app {

// The comfort settings' effect on the run as it stands: the camera shake's strength, the bright flashes'
// opacity, the hit blink's rate, the HUD text scale and contrast, and which palette the hazards and pickups wear
// (with how many hazard markers are up).
void AddComfortFigures(engine::Json& report);

}  // namespace app
