#pragma once
#include <cstdint>
#include <memory>

#include "cameras/CamPos.h"
#include "route/StageInfo.h"
#include "route/StageType.h"

// One track panel of the route map.
class StageMap {
public:
    std::int32_t num = 0;  // list position + 1
    bool isStation = false;
    std::shared_ptr<StageInfo> stageInfo;  // the station whose stretch holds the panel; owned by the station table
    std::int32_t numInStageInfo = 0;       // 1-based position within that stretch
    StageType type = StageType::None;
    CamPos campos = CamPos::None;
};
