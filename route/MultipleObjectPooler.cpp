/*
 * Gives pooled instances a common parent: CreateWaitingPool has to run first, since Nest leaves an
 * instance where it is while there is no holder.
 */
#include "route/MultipleObjectPooler.h"

#include "engine/core/Core.h"

namespace Trevik::Tools {

std::string MultipleObjectPooler::DetermineObjectPoolName() const { return "[MultipleObjectPooler] " + gameObject().name; }

void MultipleObjectPooler::CreateWaitingPool() {
    if (!NestWaitingPool) return;
    const std::string name = DetermineObjectPoolName();
    // Without sharing, a second pool on an object of the same name gets its own holder with an
    // identical name.
    if (MutualizeWaitingPools)
        if (engine::GameObject* existing = engine::GameObject::Find(name)) {
            _waitingPool = existing;
            return;
        }
    _waitingPool = engine::GameObject::Create(name);
}

void MultipleObjectPooler::Nest(engine::GameObject* instance) {
    if (NestWaitingPool && _waitingPool && instance) instance->transform().SetParent(&_waitingPool->transform(), false);
}

}  // namespace Trevik::Tools
