#pragma once
#include "engine/core/Json.h"

namespace app {

// The run's extras: continues since the start (offered, taken by ad, by coins); power-ups (picked per kind
// since the start, the ones running now with their seconds left, the upgrade levels); missions (the three shown
// with their progress, completed in all and since the start, the score multiplier); perk (the chosen train's).
void AddExtrasFigures(engine::Json& report);

}  // namespace app
