#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The panels open on a screen, in the order they were opened: the last one is in front, and back acts on
// it. Each panel says what back does on it: most close, a page of a panel goes back to the panel, a cover
// the player has to wait out does nothing. The panel's active flag stays the truth of what is shown: a
// panel that hides by itself (a popup that closes when its count is done) simply drops off.
class PanelStack {
public:
    using Action = std::function<void()>;

    // Shows `panel` and puts it in front; one already open comes to the front. An empty `back` leaves the
    // panel open on a back press (the press is still taken: nothing behind it moves).
    void Open(engine::GameObject* panel, Action back);
    // Hides `panel` and takes it off, wherever it stands.
    void Close(engine::GameObject* panel);
    // Back on the front panel; false when no panel is open.
    bool Back();

    // The front panel still shown, or null.
    engine::GameObject* Top();
    bool IsOpen(const engine::GameObject* panel);
    std::size_t size();

private:
    struct Entry {
        engine::Ref<engine::GameObject> panel;
        Action back;
    };
    void Prune();
    std::vector<Entry> entries_;
};
