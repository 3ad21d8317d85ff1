#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// A splash: fades in, and with an automatic skip fades out and loads the first level.
class SplashScreen : public engine::Component {
public:
    std::string FirstLevel;
    float AutoSkipDelay = 2;
    float DelayAfterClick = 1;

    void Start() override;

private:
    engine::Sequence LoadFirstLevel();
};

}  // namespace Trevik::Kelvor
