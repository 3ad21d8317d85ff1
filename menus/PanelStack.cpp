/*
 * Keeps the open panels in a vector with the front one at the end. Panels can hide or be destroyed
 * without telling the stack, so each query and `Back` prunes such entries before looking.
 */
#include "menus/PanelStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void PanelStack::Prune() {
    // Only the panel's own flag counts: one under an inactive parent keeps its place.
    std::erase_if(entries_, [](const Entry& e) {
        const engine::GameObject* g = e.panel.get();
        return !g || !g->activeSelf();
    });
}

void PanelStack::Open(engine::GameObject* panel, Action back) {
    if (!panel) return;
    // Removing the old entry first keeps one entry per panel and replaces its back action.
    std::erase_if(entries_, [panel](const Entry& e) { return e.panel == panel; });
    panel->SetActive(true);
    entries_.push_back({engine::Ref<engine::GameObject>(panel), std::move(back)});
}

void PanelStack::Close(engine::GameObject* panel) {
    if (!panel) return;
    std::erase_if(entries_, [panel](const Entry& e) { return e.panel == panel; });
    panel->SetActive(false);
}

bool PanelStack::Back() {
    Prune();
    if (entries_.empty()) return false;
    // A copy: closing the panel takes its entry, and with it the stored action.
    const Entry top = entries_.back();
    // Nothing is popped here: the entry goes only if the action closes or hides the panel.
    if (top.back) top.back();
    return true;
}

engine::GameObject* PanelStack::Top() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().panel.get();
}

bool PanelStack::IsOpen(const engine::GameObject* panel) {
    Prune();
    return std::any_of(entries_.begin(), entries_.end(), [panel](const Entry& e) { return e.panel.get() == panel; });
}

std::size_t PanelStack::size() {
    Prune();
    return entries_.size();
}
