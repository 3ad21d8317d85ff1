/*
 * Hands out one pooled object per call: the gates come first, then the pool is asked, then the
 * object is placed, turned, activated and finally announced. A refused gate returns before the
 * pool is touched, so it uses up no object.
 */
#include "route/Spawner.h"

#include "engine/core/Core.h"
#include "route/PoolableObject.h"
#include "route/ReactivateOnSpawn.h"
#include "route/SpawnError.h"
#include "route/StagePooler.h"
#include "runstate/RunState.h"

namespace Trevik::Kelvor {

void Spawner::Awake() {
    _objectPooler = GetComponent<StagePooler>();
    _startTime = engine::Time::time;
}

bool Spawner::GameInProgress() {
    const RunState* gm = RunState::Current();
    return gm && gm->Status == GameStatus::GameInProgress;
}

std::string Spawner::MissingPoolableMessage() const {
    return gameObject().name + " is trying to spawn objects that don't have a PoolableObject component.";
}

void Spawner::CompleteSpawn(engine::GameObject& obj) {
    if (auto* poolable = obj.GetComponent<Trevik::Tools::PoolableObject>()) poolable->TriggerOnSpawnComplete();
    // Only direct children are visited; a ReactivateOnSpawn deeper in the pattern is not called
    // from here.
    for (engine::Transform* child : obj.transform().children())
        if (auto* r = child->gameObject().GetComponent<ReactivateOnSpawn>()) r->Reactivate();
}

engine::GameObject* Spawner::Spawn(engine::Vec3 position, bool triggerObjectActivation) {
    if (OnlySpawnWhileGameInProgress && !GameInProgress()) return nullptr;
    if (engine::Time::time - _startTime < InitialDelay) return nullptr;
    if (!Spawning) return nullptr;
    if (!_objectPooler) _objectPooler = GetComponent<StagePooler>();
    engine::GameObject* obj = _objectPooler ? _objectPooler->GetPooledObject() : nullptr;
    if (!obj) return nullptr;
    // Checked before the object is moved or activated, so the throw leaves it as the pool returned
    // it.
    if (!obj->GetComponent<Trevik::Tools::PoolableObject>()) throw SpawnError(MissingPoolableMessage());

    obj->transform().SetPosition(position);
    obj->transform().SetEulerAngles({engine::Random::Range(MinimumRotation.x, MaximumRotation.x),
                                     engine::Random::Range(MinimumRotation.y, MaximumRotation.y),
                                     engine::Random::Range(MinimumRotation.z, MaximumRotation.z)});
    // Activation follows the rotation because PoolableObject measures its Size when enabled, and
    // turning an object can change its bounds.
    obj->SetActive(true);
    if (triggerObjectActivation) CompleteSpawn(*obj);
    return obj;
}

}  // namespace Trevik::Kelvor
