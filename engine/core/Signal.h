#pragma once
#include <functional>
#include <utility>

#include "engine/core/ListenerList.h"

namespace engine {

// A class-wide notification: handlers are added and removed by the id Add gives; raising calls them in
// the order they were added. A handler may add, remove and raise while it runs (see ListenerList).
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) { return handlers_.Add(std::move(h)); }
    void Remove(int id) { handlers_.Remove(id); }
    void Raise(Args... args) {
        handlers_.Raise([&](const Handler& fn) {
            if (fn) fn(args...);
        });
    }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.Clear(); }

private:
    ListenerList<Handler> handlers_;
};

}  // namespace engine
