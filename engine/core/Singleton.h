#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// The two single-instance patterns of the game's components.
//
// SceneSingleton: one per scene, reachable as T::Instance() while its scene lives; a second one destroys
// its own object. PersistentSingleton: the same, and the first one survives scene loads.
// Derived classes call ClaimInstance() first thing in Awake and return when it gives false.
template <class T>
class SingleInstance {
public:
    static T* Instance() { return instance_.get(); }
    static bool HasInstance() { return instance_.alive(); }

protected:
    // Makes `self` the instance, or destroys `self`'s object at once when another instance lives.
    static bool ClaimInstance(T* self, bool persistent) {
        if (instance_ && instance_.get() != self) {
            GameObject::DestroyImmediate(&self->gameObject());
            return false;
        }
        instance_ = self;
        if (persistent) GameObject::KeepAcrossSceneLoads(&self->gameObject());
        return true;
    }
    // Replaces an older instance (destroying its object) with `self`.
    static void TakeOverInstance(T* self, bool persistent) {
        if (T* old = instance_.get(); old && old != self) GameObject::Destroy(&old->gameObject());
        instance_ = self;
        if (persistent) GameObject::KeepAcrossSceneLoads(&self->gameObject());
    }
    static void ReleaseInstance(T* self) {
        if (instance_.get() == self) instance_.reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace engine
