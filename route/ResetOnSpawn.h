#pragma once
#include "route/ReactivateOnSpawn.h"

namespace Trevik::Kelvor {

// On a switch of a pattern: lights its "Button On" again when the pattern is spawned again; its own active
// state is left alone.
class ResetOnSpawn : public ReactivateOnSpawn {
public:
    void Reactivate() override;
};

}  // namespace Trevik::Kelvor
