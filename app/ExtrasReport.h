#pragma once
#include "engine/core/Json.h"

namespace app {

// The run's extras since the program started: continues (offered, taken by ad, taken by coins).
void AddExtrasFigures(engine::Json& report);

}  // namespace app
