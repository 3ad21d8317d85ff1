#pragma once
#include "engine/core/Json.h"

namespace app {

// What a bot needs on the title screen: the coin total, the open panel, the stations and the daily reward.
void AddTitleFigures(engine::Json& report);

}  // namespace app
