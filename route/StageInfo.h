#pragma once
#include <cstdint>
#include <string>

#include "route/StageType.h"

// One station of the line.
class StageInfo {
public:
    std::int32_t num = 0;
    std::string name;  // Japanese script
    std::string kana;
    std::string eng;
    float panelCount = 3;  // panels of the stretch starting here, as the last route build made it
    StageType type = StageType::None;
    StageType type2 = StageType::None;
    StageType type3 = StageType::None;

    // The name in the display language: `name` on a Japanese system, `eng` on any other.
    std::string GetLocalName() const;
};
