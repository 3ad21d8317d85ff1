#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Fades its object's canvas group out while one of the full-screen panels over it shows, so the HUD's
// station names and the tutorial never read through the pause and end screens. It runs after the object's
// own animation, which sets the alpha again once the panel goes.
class HiddenUnder : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> covers;
    // The alpha it shows at when nothing covers it; below 0: whatever the object's own animation sets.
    float uncoveredAlpha = -1;

    void LateUpdate() override;
};

}  // namespace scenes
