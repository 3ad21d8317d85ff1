#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Trevik::Tools {

// The object pool's basics: the holder object its waiting instances are put under.
class MultipleObjectPooler : public engine::Component {
public:
    bool NestWaitingPool = true;         // instances go under one holder object
    bool MutualizeWaitingPools = false;  // reuse a holder of the same name when one exists

    // "[MultipleObjectPooler] " and the pool's object name: the holder's name.
    virtual std::string DetermineObjectPoolName() const;

protected:
    // Creates (or, when mutualizing, finds) the holder; nothing when instances are not nested.
    void CreateWaitingPool();
    // Puts a new instance under the holder when instances are nested.
    void Nest(engine::GameObject* instance);

    engine::Ref<engine::GameObject> _waitingPool;
};

}  // namespace Trevik::Tools
