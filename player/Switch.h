#pragma once
#include <cstdint>

#include "player/PickableObject.h"

namespace Trevik::Kelvor {

// A switch on the track: picked, it hides its own mesh and removes its linked object (opens the way).
class Switch : public PickableObject {
public:
    // 1 while armed, 0 once picked.
    std::int32_t status = 1;
    engine::Ref<engine::GameObject> openObj;

    void ObjectPicked() override;
    engine::Sequence SwitchAction();
};

}  // namespace Trevik::Kelvor
