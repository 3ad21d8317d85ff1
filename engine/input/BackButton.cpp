/*
 * Keeps a list of handlers and offers each Escape press to them one at a time until one claims it.
 * The hook set up in the constructor calls Press, which drops entries whose owner has died, fixes
 * the asking order as a list of ids, and then looks each id up again just before its turn. Asked
 * decides both there and in blocked() whether an entry currently takes part.
 */
#include "engine/input/BackButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {

BackButton::BackButton() {
    // The input service's phase first, so the press is read in the frame it arrives.
    Input::Get();
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] {
        if (Input::GetKeyDown(Key::Escape)) Press();
    });
}

BackButton::~BackButton() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

BackButton& BackButton::Get() { return Engine::Current().Service<BackButton>(); }

int BackButton::Add(Layer layer, GameObject* owner, Handler handler) {
    Prune();
    const int id = nextId_++;
    // The flag records that an owner was given, so a handler whose owner died can later be told
    // from one that never had any.
    entries_.push_back({id, layer, owner != nullptr, Ref<GameObject>(owner), std::move(handler)});
    return id;
}

void BackButton::Remove(int id) {
    // Ids count up and are not handed out again, so removing one twice does nothing.
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void BackButton::RemoveFromCurrent(int id) {
    if (!Engine::HasCurrent()) return;
    if (BackButton* b = Engine::Current().FindService<BackButton>()) b->Remove(id);
}

bool BackButton::blocked() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [this](const Entry& e) { return e.layer == Layer::Blocking && Asked(e); });
}

bool BackButton::Asked(const Entry& e) const {
    if (!e.handler) return false;
    if (!e.owned) return true;
    const GameObject* g = e.owner.get();
    return g && g->activeInHierarchy();
}

void BackButton::Prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner.alive(); });
}

bool BackButton::Press() {
    ++presses_;
    Prune();
    // The order is fixed before anyone is asked: a handler may close dialogs and add or remove handlers.
    std::vector<int> order;
    order.reserve(entries_.size());
    for (int layer = static_cast<int>(Layer::Blocking); layer >= static_cast<int>(Layer::Quit); --layer)
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (static_cast<int>(it->layer) == layer) order.push_back(it->id);
    // Entries are found by id because a handler that declines may have changed the vector, which
    // would invalidate iterators. One removed meanwhile is skipped; one added meanwhile waits for
    // the next press.
    for (int id : order) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || !Asked(*it)) continue;
        Handler handler = it->handler;  // the handler may remove itself
        if (handler()) return true;
    }
    ++unclaimed_;
    return false;
}

}  // namespace engine
