/*
 * Ties a component to its scene object and to the current engine, which runs its sequences and
 * keeps its registry entry.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    // Current throws when no engine exists, and an exception leaving a destructor would end the
    // process.
    if (Engine::HasCurrent()) Engine::Current().UnregisterComponent(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the object is active and awake only the flag is stored; WakeComponent reads it later
    // and calls OnEnable if it is still on.
    if (destroyed_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (on && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return Engine::Current().StartSequence(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { Engine::Current().StopSequence(handle); }
void Component::StopAllSequences() { Engine::Current().StopSequencesOf(this); }

}  // namespace engine
