#pragma once
#include <algorithm>
#include <vector>

namespace engine {

template <class E>
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const E& e) = 0;
};

// Per event type, a list of listeners. Raising calls each listener of the list, in list order, before
// returning. Components subscribe in OnEnable and unsubscribe in OnDisable.
template <class E>
class EventBus {
public:
    static void Subscribe(EventListener<E>* l) {
        auto& v = Listeners();
        if (std::find(v.begin(), v.end(), l) == v.end()) v.push_back(l);
    }
    static void Unsubscribe(EventListener<E>* l) {
        auto& v = Listeners();
        auto it = std::find(v.begin(), v.end(), l);
        if (it == v.end()) return;
        if (raising_ > 0)
            *it = nullptr;  // compacted once the outermost raise ends
        else
            v.erase(it);
    }
    static void Raise(const E& e) {
        auto& v = Listeners();
        ++raising_;
        for (size_t i = 0, n = v.size(); i < n; ++i)
            if (v[i]) v[i]->OnEvent(e);
        if (--raising_ == 0) v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    }
    static size_t listenerCount() {
        auto& v = Listeners();
        return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](auto* p) { return p != nullptr; }));
    }

private:
    static std::vector<EventListener<E>*>& Listeners() {
        static std::vector<EventListener<E>*> v;
        return v;
    }
    static inline int raising_ = 0;
};

}  // namespace engine
