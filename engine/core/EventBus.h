#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/ListenerList.h"
#include "engine/core/ProcessState.h"

namespace engine {

template <class E>
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const E& e) = 0;
};

// Per event type, a list of listeners. Raising calls each listener of the list, in list order, before
// returning; a listener may subscribe, unsubscribe and raise again meanwhile (see ListenerList).
// Components subscribe in OnEnable and unsubscribe in OnDisable.
template <class E>
class EventBus {
public:
    static void Subscribe(EventListener<E>* l) {
        auto& list = Listeners();
        if (!list.ContainsItemWhere([l](EventListener<E>* x) { return x == l; })) list.Add(l);
    }
    static void Unsubscribe(EventListener<E>* l) {
        Listeners().RemoveItemWhere([l](EventListener<E>* x) { return x == l; });
    }
    static void Raise(const E& e) {
        Listeners().Raise([&](EventListener<E>* l) { l->OnEvent(e); });
    }
    static size_t listenerCount() { return Listeners().size(); }

private:
    static ListenerList<EventListener<E>*>& Listeners() {
        static ListenerList<EventListener<E>*> list;
        // Each event type registers its list the first time it is used.
        static const bool registered =
            ProcessState::Register(std::string("EventBus<") + typeid(E).name() + ">", [] { Listeners().Clear(); });
        (void)registered;
        return list;
    }
};

}  // namespace engine
