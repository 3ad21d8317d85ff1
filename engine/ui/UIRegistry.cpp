/*
 * Indexes a world's UI components by scene object and keeps flat lists of canvases and graphics
 * beside that index. A UIRegistration member queues its owner through Add when constructed and
 * takes it out through Remove when destroyed. Look-ups by object and the graphic lists call Drain
 * first, which files the queued components under their objects. Add, Remove, AddCanvas and
 * RemoveCanvas move version_ on, so that worldGraphics and outside callers can tell when a kept
 * result is stale.
 */
#include "engine/ui/UIRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

namespace {
// The last world asked for and its registry: finding a service by type costs more than the look-ups
// it serves. Cleared when that registry goes, so it never names a dead one.
struct LastWorld {
    const Engine* engine = nullptr;
    UIRegistry* registry = nullptr;
};
LastWorld gLast;
}  // namespace

UIRegistry::UIRegistry() = default;

UIRegistry::~UIRegistry() {
    if (gLast.registry == this) gLast = {};
}

UIRegistry* UIRegistry::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& e = Engine::Current();
    // Worlds are compared by address, so a new Engine placed where an old one stood would match a
    // leftover entry; the destructor's reset prevents that.
    if (gLast.engine != &e) gLast = {&e, &e.Service<UIRegistry>()};
    return gLast.registry;
}

const UIObject* UIRegistry::Of(const GameObject& g) {
    UIRegistry* r = Current();
    return r ? r->Find(g) : nullptr;
}

void UIRegistry::Drain() {
    if (pending_.empty()) return;
    // Components are made by AddComponent, which attaches them before anything can look them up.
    for (auto& [kind, c] : pending_) {
        Entry& e = objects_[&c->gameObject()];
        e.members.emplace_back(kind, c);
        Fill(e);
        if (kind == UIKind::Canvas) allCanvases_.push_back(static_cast<Canvas*>(c));
        if (kind == UIKind::Graphic) allGraphics_.push_back(static_cast<Graphic*>(c));
    }
    pending_.clear();
}

// The result points into the map: adding other objects leaves it valid, but removing the object's
// last UI component ends it.
const UIObject* UIRegistry::Find(const GameObject& g) {
    Drain();
    auto it = objects_.find(&g);
    return it == objects_.end() ? nullptr : &it->second.ui;
}

// Rebuilds the slots from members, starting empty so that a removed component leaves no pointer
// behind. With texts A and B added in that order, text is A; once A is removed, the next Fill
// makes it B.
void UIRegistry::Fill(Entry& e) {
    UIObject& u = e.ui;
    u = UIObject{};
    auto first = [](auto*& slot, Component* c) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
        if (!slot) slot = static_cast<T*>(c);
    };
    for (auto& [kind, c] : e.members) {
        switch (kind) {
            case UIKind::Rect: first(u.rect, c); break;
            case UIKind::Canvas: first(u.canvas, c); break;
            case UIKind::Group: first(u.group, c); break;
            case UIKind::Fitter: first(u.fitter, c); break;
            case UIKind::Text: first(u.text, c); break;
            case UIKind::Element: first(u.element, c); break;
            case UIKind::CanvasGroup: first(u.canvasGroup, c); break;
            case UIKind::Mask: first(u.mask, c); break;
            case UIKind::Graphic: u.graphics.push_back(static_cast<Graphic*>(c)); break;
        }
    }
}

// Runs while the owner is still being constructed, so it stores the pointer and leaves
// gameObject() to Drain.
void UIRegistry::Add(Component* c, UIKind kind) {
    pending_.emplace_back(kind, c);
    ++version_;
}

void UIRegistry::Remove(Component* c, UIKind kind) {
    ++version_;
    const std::pair<UIKind, Component*> member{kind, c};
    // A component still queued was never filed, so there is nothing else to undo and its object is
    // not asked for.
    if (auto it = std::find(pending_.begin(), pending_.end(), member); it != pending_.end()) {
        pending_.erase(it);
        return;
    }
    if (kind == UIKind::Canvas)
        allCanvases_.erase(std::remove(allCanvases_.begin(), allCanvases_.end(), c), allCanvases_.end());
    if (kind == UIKind::Graphic)
        allGraphics_.erase(std::remove(allGraphics_.begin(), allGraphics_.end(), c), allGraphics_.end());
    auto it = objects_.find(&c->gameObject());
    if (it == objects_.end()) return;
    auto& members = it->second.members;
    members.erase(std::remove(members.begin(), members.end(), member), members.end());
    // Dropping the empty entry makes Find return nullptr for an object without UI components.
    if (members.empty())
        objects_.erase(it);
    else
        Fill(it->second);
}

const std::vector<Graphic*>& UIRegistry::graphics() {
    Drain();
    return allGraphics_;
}

const std::vector<Graphic*>& UIRegistry::worldGraphics() {
    Drain();
    // version_ starts at 1 and worldSeen_ at 0, so the first call always builds the list.
    const Seen now{version_, switches_, Transform::parentChanges()};
    if (now == worldSeen_) return worldGraphics_;
    worldSeen_ = now;
    worldGraphics_.clear();
    for (Graphic* g : allGraphics_) {
        if (!g->isActiveAndEnabled()) continue;
        const UIObject* u = Find(g->gameObject());
        if (!u || !u->rect || u->rect->canvas()) continue;  // no rectangle yet, or on a canvas: drawn with it
        worldGraphics_.push_back(g);
    }
    return worldGraphics_;
}

Canvas* UIRegistry::CanvasAt(const Transform& t) {
    Drain();
    for (Canvas* c : allCanvases_)
        if (&c->transform() == &t) return c;
    return nullptr;
}

void UIRegistry::AddCanvas(Canvas* c) {
    ++version_;
    // Enabling a canvas twice keeps its one place in the order, though the version still moves.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UIRegistry::RemoveCanvas(Canvas* c) {
    ++version_;
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

UIRegistration::UIRegistration(Component* owner, UIKind kind)
    : registry_(UIRegistry::Current()), owner_(owner), kind_(kind) {
    if (registry_) registry_->Add(owner_, kind_);
}

// Uses the registry stored at construction, so the owner leaves the one that listed it even if
// another world is current by now.
UIRegistration::~UIRegistration() {
    if (registry_) registry_->Remove(owner_, kind_);
}

}  // namespace engine::ui
