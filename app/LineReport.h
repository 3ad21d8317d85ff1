#pragma once
#include "engine/core/Json.h"

namespace app {

// The route figures of a run for the --report summary: the route-map index of the gate passed last, the
// current and highest stage, the pool's active pattern setting, how often each template was placed, and
// the hazard checks of the runs (hidden hits, incomplete hand-outs, rows over every lane).
void AddLineFigures(engine::Json& report);

}  // namespace app
