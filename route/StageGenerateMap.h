#pragma once
#include <cstdint>

#include "cameras/CamPos.h"
#include "route/StageType.h"

// One record of the route-building table: `loopCount` panels of one scenery in station `num`'s stretch.
class StageGenerateMap {
public:
    std::int32_t num = 0;
    std::int32_t loopCount = 0;
    StageType type = StageType::None;
    CamPos campos = CamPos::None;  // None: the camera of the panel before
};
