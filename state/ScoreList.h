#pragma once
#include <cstdint>
#include <string>

namespace MyGame {

// One entry of the score history.
struct ScoreList {
    std::int32_t no = 0;
    std::int32_t score = 0;
    std::string playDate;

    bool operator==(const ScoreList&) const = default;
};

}  // namespace MyGame
