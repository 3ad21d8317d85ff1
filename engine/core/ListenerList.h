#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The one listener list behind every notification of the engine and the game (Signal, EventBus, the
// widgets' UIEvent). A listener may add and remove listeners, itself included, and raise again while it
// runs. The rules, for every depth of nesting:
// - a raise calls, in the order they were added, the listeners that were there when it began;
// - a listener removed while a raise runs is not called again by that raise or any raise around it;
// - a listener added while a raise runs is first called by the next raise that begins.
// Entries stay where they are until no raise runs (a removed one only loses its `live` mark), so the
// listener that is running is never moved or destroyed under itself and no raise loses its place.
template <class T>
class ListenerList {
public:
    // Returns an id for Remove.
    int Add(T item) {
        entries_.push_back(std::make_unique<Entry>(Entry{nextId_, true, std::move(item)}));
        ++live_;
        return nextId_++;
    }
    // False when no live listener has this id.
    bool Remove(int id) {
        return RemoveFirstWhere([id](const Entry& e) { return e.id == id; });
    }
    // Removes the first live listener whose item `match` accepts.
    template <class Match>
    bool RemoveItemWhere(Match&& match) {
        return RemoveFirstWhere([&](const Entry& e) { return match(e.item); });
    }
    template <class Match>
    bool ContainsItemWhere(Match&& match) const {
        for (const auto& e : entries_)
            if (e->live && match(e->item)) return true;
        return false;
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        live_ = 0;
        Compact();
    }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // Calls `call(item)` for every listener, by the rules above.
    template <class Call>
    void Raise(Call&& call) {
        Walk walk(*this);
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];  // stays put while we are inside: only Compact moves entries
            if (e.live) call(e.item);
        }
    }

private:
    struct Entry {
        int id;
        bool live;
        T item;
    };
    // Counts the raises running; the outermost one compacts on the way out, also when a listener throws.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(list) { ++list_.depth_; }
        ~Walk() {
            if (--list_.depth_ == 0) list_.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ListenerList& list_;
    };

    template <class Match>
    bool RemoveFirstWhere(Match&& match) {
        for (auto& e : entries_) {
            if (!e->live || !match(*e)) continue;
            e->live = false;
            --live_;
            Compact();
            return true;
        }
        return false;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const auto& e) { return !e->live; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    size_t live_ = 0;
    int depth_ = 0;
    int nextId_ = 1;
};

}  // namespace engine
