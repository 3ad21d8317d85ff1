#pragma once
#include "route/ReactivateOnSpawn.h"

namespace Trevik::Kelvor {

// On a switch of a pattern: when the pattern is spawned again, shows its plate, lights its "Button On" and
// arms the switch again; its own active state is left alone.
class ResetOnSpawn : public ReactivateOnSpawn {
public:
    void Reactivate() override;
};

}  // namespace Trevik::Kelvor
