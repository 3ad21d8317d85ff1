/*
 * Holds Signal, UIEvent and EventBus to one set of rules for listeners that add, remove or raise
 * while a raise is running. Each list sits behind a small adapter, and a table of cases gives the
 * listeners to install and the logs expected from two raises in a row. The parameterised test runs
 * each case on each list. A last test covers ListenerList directly, with a listener that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ListenerList.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/UIEvent.h"

using namespace engine;

namespace {

// The three listener lists behind one face, so every re-entrancy case runs on each of them.
struct Listeners {
    virtual ~Listeners() = default;
    // Returns the handle that Remove takes. Its meaning belongs to the adapter, so cases only pass
    // it back.
    virtual int Add(std::function<void()> fn) = 0;
    virtual void Remove(int handle) = 0;
    virtual void RemoveAll() = 0;
    virtual void Raise() = 0;
    virtual size_t count() = 0;
};

struct SignalListeners : Listeners {
    Signal<> signal;
    int Add(std::function<void()> fn) override { return signal.Add(std::move(fn)); }
    void Remove(int handle) override { signal.Remove(handle); }
    void RemoveAll() override { signal.Clear(); }
    void Raise() override { signal.Raise(); }
    size_t count() override { return signal.size(); }
};

struct UIEventListeners : Listeners {
    ui::UIEvent<> event;
    int Add(std::function<void()> fn) override { return event.AddListener(std::move(fn)); }
    void Remove(int handle) override { event.RemoveListener(handle); }
    void RemoveAll() override { event.RemoveAllListeners(); }
    void Raise() override { event.Invoke(); }
    size_t count() override { return event.listenerCount(); }
};

// A type of its own gives these tests a separate bus, so listeners of other events never enter the
// counts.
struct Tick {};
struct EventBusListeners : Listeners {
    struct Fn : EventListener<Tick> {
        std::function<void()> fn;
        void OnEvent(const Tick&) override { fn(); }
    };
    std::vector<std::unique_ptr<Fn>> subscribers;  // a handle is an index here; entries are never removed
    // The bus outlives this adapter and holds plain pointers into `subscribers`, so they must be
    // taken out before the vector frees them.
    ~EventBusListeners() override { RemoveAll(); }
    int Add(std::function<void()> fn) override {
        subscribers.push_back(std::make_unique<Fn>());
        subscribers.back()->fn = std::move(fn);
        EventBus<Tick>::Subscribe(subscribers.back().get());
        return static_cast<int>(subscribers.size() - 1);
    }
    void Remove(int handle) override { EventBus<Tick>::Unsubscribe(subscribers[static_cast<size_t>(handle)].get()); }
    void RemoveAll() override {
        // Entries are unsubscribed but not erased: erasing would free the function that is running
        // when a listener calls RemoveAll, and would shift the handles. A subscriber can therefore
        // be unsubscribed twice, by the test and again by the destructor.
        for (auto& s : subscribers) EventBus<Tick>::Unsubscribe(s.get());
    }
    void Raise() override { EventBus<Tick>::Raise({}); }
    size_t count() override { return EventBus<Tick>::listenerCount(); }
};

enum class Kind { Signal, UIEvent, EventBus };
std::unique_ptr<Listeners> Make(Kind k) {
    switch (k) {
        case Kind::Signal: return std::make_unique<SignalListeners>();
        case Kind::UIEvent: return std::make_unique<UIEventListeners>();
        case Kind::EventBus: return std::make_unique<EventBusListeners>();
    }
    return nullptr;
}
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Signal: return "Signal";
        case Kind::UIEvent: return "UIEvent";
        case Kind::EventBus: return "EventBus";
    }
    return "";
}
// GoogleTest finds this overload by name and prints "Signal" in messages instead of the raw value.
void PrintTo(Kind k, std::ostream* os) { *os << KindName(k); }

// A case adds listeners that write their names to `log`, raises twice and states both raises' logs.
struct Case {
    const char* name;
    std::function<void(Listeners&, std::vector<std::string>& log)> setUp;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};

// The listener keeps a reference to `log`, so the list must not be raised once the log is gone.
std::function<void()> Named(std::vector<std::string>& log, const char* name) {
    return [&log, name] { log.emplace_back(name); };
}

const Case kCases[] = {
    {"RemoveSelfAndRaiseAgain",
     [](Listeners& l, std::vector<std::string>& log) {
         // The handle exists only after Add returns, so the listener reads it through a shared int
         // that is filled in before the first raise.
         auto self = std::make_shared<int>(0);
         *self = l.Add([&l, &log, self] {
             log.emplace_back("A");
             l.Remove(*self);
             // A is already gone for the nested raise, which logs B, C; without the removal it
             // would recurse without end. The outer raise then continues with its own B, C. `l` is
             // still read from the closure here, so a removed listener must stay alive while it
             // runs.
             l.Raise();
         });
         l.Add(Named(log, "B"));
         l.Add(Named(log, "C"));
     },
     {"A", "B", "C", "B", "C"},
     {"B", "C"}},
    {"AddDuringRaise",
     [](Listeners& l, std::vector<std::string>& log) {
         auto added = std::make_shared<bool>(false);
         l.Add([&l, &log, added] {
             log.emplace_back("A");
             if (*added) return;
             *added = true;
             // An addition waits for the next raise: D is missing from the running one and comes
             // last in the second. The flag keeps A from adding another D then.
             l.Add(Named(log, "D"));
         });
         l.Add(Named(log, "B"));
     },
     {"A", "B"},
     {"A", "B", "D"}},
    {"RemoveLaterOneDuringRaise",
     [](Listeners& l, std::vector<std::string>& log) {
         auto c = std::make_shared<int>(0);
         l.Add([&l, &log, c] {
             log.emplace_back("A");
             // C has not been reached yet and must be skipped in this very raise. The second raise
             // removes the same handle again, which must do nothing.
             l.Remove(*c);
         });
         l.Add(Named(log, "B"));
         *c = l.Add(Named(log, "C"));
     },
     {"A", "B"},
     {"A", "B"}},
    {"RemoveEarlierOneDuringRaise",
     [](Listeners& l, std::vector<std::string>& log) {
         int a = l.Add(Named(log, "A"));
         l.Add([&l, &log, a] {
             log.emplace_back("B");
             // A has already been called. Dropping it must not shift the walk, or C would be
             // skipped.
             l.Remove(a);
         });
         l.Add(Named(log, "C"));
     },
     {"A", "B", "C"},
     {"B", "C"}},
    {"NestedRaiseRemovesOneTheOuterHasNotReached",
     [](Listeners& l, std::vector<std::string>& log) {
         auto depth = std::make_shared<int>(0);
         l.Add([&l, &log, depth] {
             log.emplace_back("A");
             if (*depth > 0) return;
             ++*depth;
             // The nested raise logs A, B, C, and B removes itself in it. Back in the outer raise
             // B is gone and only C follows, giving A, A, B, C, C. `depth` stops the inner A from
             // raising again.
             l.Raise();
             --*depth;
         });
         auto b = std::make_shared<int>(0);
         *b = l.Add([&l, &log, b] {
             log.emplace_back("B");
             l.Remove(*b);
         });
         l.Add(Named(log, "C"));
     },
     {"A", "A", "B", "C", "C"},
     {"A", "A", "C", "C"}},
    {"RemoveAllDuringRaise",
     [](Listeners& l, std::vector<std::string>& log) {
         l.Add([&l, &log] {
             log.emplace_back("A");
             // B is still waiting its turn and must not be called any more; the second raise finds
             // nothing.
             l.RemoveAll();
         });
         l.Add(Named(log, "B"));
     },
     {"A"},
     {}},
};

class Reentrancy : public ::testing::TestWithParam<std::tuple<Kind, size_t>> {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
};

TEST_P(Reentrancy, EveryListenerListFollowsTheSameRules) {
    const auto [kind, index] = GetParam();
    const Case& c = kCases[index];
    auto list = Make(kind);
    std::vector<std::string> log;
    c.setUp(*list, log);
    list->Raise();
    EXPECT_EQ(log, c.firstRaise) << "first raise";
    log.clear();
    list->Raise();
    // The second raise shows the state left behind once changes made during the first have
    // settled.
    EXPECT_EQ(log, c.secondRaise) << "second raise";
    list->RemoveAll();
    EXPECT_EQ(list->count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lists, Reentrancy,
                         ::testing::Combine(::testing::Values(Kind::Signal, Kind::UIEvent, Kind::EventBus),
                                            ::testing::Range<size_t>(0, std::size(kCases))),
                         [](const auto& info) {
                             // Gives names such as Signal_AddDuringRaise. GoogleTest needs them
                             // unique and made of letters, digits and underscores; 3 lists times 6
                             // cases make 18.
                             return std::string(KindName(std::get<0>(info.param))) + "_" +
                                    kCases[std::get<1>(info.param)].name;
                         });

// A listener that throws leaves the list usable: the raise that was running is over, removals made
// before the throw hold.
TEST(ListenerListTest, ThrowingListenerLeavesTheListWhole) {
    ListenerList<std::function<void()>> list;
    std::vector<int> calls;
    int first = 0;
    first = list.Add([&] {
        calls.push_back(1);
        list.Remove(first);
        throw std::runtime_error("listener failed");
    });
    list.Add([&] { calls.push_back(2); });
    EXPECT_THROW(list.Raise([](const auto& fn) { fn(); }), std::runtime_error);
    calls.clear();
    list.Raise([](const auto& fn) { fn(); });
    // Listener 2 was cut off by the throw earlier and runs now, while listener 1 stays removed
    // although its call never returned normally.
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
