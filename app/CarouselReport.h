#pragma once
#include "engine/core/Json.h"

namespace app {

// The report's figures of the character choice, when the title scene or its carousel is shown: the chosen
// character's identifier ("character") and, while a carousel lives, the centred character with its unlock
// state and "LIFE" level ("carousel").
void AddCarouselFigures(engine::Json& report);

}  // namespace app
