#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A scene object: name, tag, layer, active flag, transform and components.
class GameObject : public Object {
public:
    // Creates an object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Creates a copy of the named template (see Templates), under `parent` when given.
    static GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    // Destroyed at the end of the frame (its disable and destroy callbacks run then).
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Destroyed at once.
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* component);
    // Moves a root object (and its children) to the scene that survives scene loads.
    static void KeepAcrossSceneLoads(GameObject* obj);

    // The first active object with this name, or with this path of names from a root ("Canvas/SwipeZone").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The first live component of type T on an active object (all scenes).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Going away: Destroy was called on this object or on one of its ancestors. Read from the links as they
    // are now, so a child moved out of a destroyed parent before the frame ends is live again.
    bool destroyed() const;

    // Adds a component. Outside a build (scene load, template copy) it wakes at once when the object is
    // active; inside one, after the whole build so that the builder can set its fields first.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    static bool IsComponentDestroyed(const Component* c);
    void RefreshActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* s);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;  // Destroy was called on this very object
};

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
        for (auto* t : c->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Component* c : Engine::Current().components())
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || t->gameObject().activeInHierarchy())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : Engine::Current().components())
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || t->gameObject().activeInHierarchy()))
            out.push_back(t);
    return out;
}

}  // namespace engine
