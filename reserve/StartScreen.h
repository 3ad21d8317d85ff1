#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// A press-to-start screen: the main action button loads the next level.
class StartScreen : public engine::Component {
public:
    std::string NextLevelName;

    void Update() override;
};

}  // namespace Trevik::Kelvor
