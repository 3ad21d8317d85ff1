#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of listeners that widgets call: a button's onClick, a toggle's onValueChanged. Listeners run in the
// order they were added; one added or removed while the event runs takes effect from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.fn = nullptr;
        Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (l.fn) ++n;
        return n;
    }
    void Invoke(Args... args) {
        ++invoking_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!listeners_[i].fn) continue;
            auto fn = listeners_[i].fn;  // the listener may remove itself
            fn(args...);
        }
        --invoking_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine::ui
