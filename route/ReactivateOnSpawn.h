#pragma once
#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// On a child of a pattern: brings the child back when the pattern is spawned again (a picked coin, an
// opened barrier).
class ReactivateOnSpawn : public engine::Component {
public:
    bool ShouldReactivate = true;

    virtual void Reactivate();
};

}  // namespace Trevik::Kelvor
