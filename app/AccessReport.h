#pragma once
#include "engine/core/Json.h"

namespace app {

// The comfort settings as stored and what they put in force: the swipe distances of the run's input and the
// side of the run's pause button (while a run's scene is loaded), and the language shown.
void AddAccessFigures(engine::Json& report);

}  // namespace app
