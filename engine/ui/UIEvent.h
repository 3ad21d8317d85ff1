#pragma once
#include <functional>
#include <utility>

#include "engine/core/ListenerList.h"

namespace engine::ui {

// A list of listeners that widgets call: a button's onClick, a toggle's onValueChanged. Listeners run in the
// order they were added; one added while the event runs is called from the next Invoke, one removed is not
// called again (see ListenerList).
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        listeners_.Raise([&](const Listener& fn) {
            if (fn) fn(args...);
        });
    }

private:
    ListenerList<Listener> listeners_;
};

}  // namespace engine::ui
