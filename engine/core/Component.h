#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// A behaviour attached to a scene object. The engine calls, in order: Awake once (when the object is
// first active), OnEnable/OnDisable as it is enabled and disabled, Start before its first Update,
// Update/FixedUpdate/LateUpdate while active and enabled, trigger callbacks, and OnDestroy last.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Timed sequences owned by this component. The first step runs at once; the rest as the frame loop
    // advances. All stop when the object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Shorthands for the component's object.
    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
