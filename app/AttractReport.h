#pragma once
#include "engine/core/Json.h"

namespace app {

// The title's attract mode: idle time, demo runs and what they left behind ("attract", null without one).
void AddAttractFigures(engine::Json& report);

}  // namespace app
