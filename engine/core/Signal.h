#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A class-wide notification: handlers are added and removed by the id Add gives; raising calls them in
// the order they were added.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.fn = nullptr;
    }
    void Raise(Args... args) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (auto fn = handlers_[i].fn) fn(args...);
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.fn ? 1 : 0;
        return n;
    }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
