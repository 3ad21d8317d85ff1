#pragma once
#include "engine/core/Json.h"

namespace app {

// The end of a run as the player saw it: the end screen up, the bonus counted and the welcome reward.
void AddScreenFigures(engine::Json& report);

}  // namespace app
