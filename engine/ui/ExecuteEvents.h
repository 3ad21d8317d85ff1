#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Sends pointer events to the components that implement a handler interface.
class ExecuteEvents {
public:
    template <class H>
    using Method = void (H::*)(PointerEventData&);

    // Calls `fn` on every active, enabled component of `target` implementing H. True when there was one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, Method<H> fn) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
        bool any = false;
        for (auto& r : handlers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            (dynamic_cast<H*>(c)->*fn)(data);
            any = true;
        }
        return any;
    }

    template <class H>
    static bool CanHandle(const GameObject* g) {
        if (!g || !g->activeInHierarchy()) return false;
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The object, from `root` up through its parents, that would handle H; nullptr when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(&t->gameObject())) return &t->gameObject();
        return nullptr;
    }

    // Executes on the first handler from `root` upwards; returns that object, or nullptr.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, Method<H> fn) {
        GameObject* h = GetEventHandler<H>(root);
        if (h) Execute<H>(h, data, fn);
        return h;
    }
};

}  // namespace engine::ui
