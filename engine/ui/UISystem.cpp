#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Sibling indices from the scene root down, the scene first: orders canvases as the hierarchy does.
void HierarchyKey(const GameObject& g, std::vector<int>& key) {
    key.clear();
    for (const Transform* t = &g.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    key.push_back(g.scene() == &Engine::Current().persistentScene() ? 1 : 0);
    std::reverse(key.begin(), key.end());
}

void Fit(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (Transform* c : g.transform().children()) Fit(c->gameObject());
    if (auto* f = g.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
}

void Arrange(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (auto* r = g.GetComponent<RectTransform>()) r->ApplyLayout();
    for (auto& c : g.components())
        if (auto* lg = dynamic_cast<LayoutGroup*>(c.get()); lg && lg->enabled()) lg->SetLayout();
    for (Transform* c : g.transform().children()) Arrange(c->gameObject());
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

UISystem::UISystem() {
    hook_ = Engine::Current().AddHook(FramePhase::Render, [this] { UpdateLayout(); });
}

UISystem::~UISystem() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

UISystem& UISystem::Get() { return Engine::Current().Service<UISystem>(); }

const std::vector<Canvas*>& UISystem::RootCanvases() {
    roots_.clear();
    for (Component* comp : Engine::Current().components())
        if (auto* c = dynamic_cast<Canvas*>(comp); c && c->isActiveAndEnabled() && c->isRootCanvas())
            roots_.push_back(c);
    if (roots_.size() < 2) return roots_;
    if (keys_.size() < roots_.size()) keys_.resize(roots_.size());
    order_.clear();
    for (size_t i = 0; i < roots_.size(); ++i) {
        HierarchyKey(roots_[i]->gameObject(), keys_[i]);
        order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        if (roots_[a]->sortingOrder != roots_[b]->sortingOrder)
            return roots_[a]->sortingOrder < roots_[b]->sortingOrder;
        return keys_[a] < keys_[b];
    });
    sorted_.clear();
    for (size_t i : order_) sorted_.push_back(roots_[i]);
    roots_.swap(sorted_);
    return roots_;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
        ForceLayout(c->gameObject());
    }
}

void UISystem::ForceLayout(GameObject& root) {
    Fit(root);
    Arrange(root);
}

const std::vector<GraphicEntry>& UISystem::Graphics() {
    graphics_.clear();
    for (Canvas* c : RootCanvases()) Visit(c->gameObject(), c, 1, true, false, {});
    return graphics_;
}

void UISystem::Visit(GameObject& g, Canvas* canvas, float alpha, bool raycastable, bool clipped, Rect clip) {
    if (!g.activeInHierarchy()) return;
    if (auto* cg = g.GetComponent<CanvasGroup>(); cg && cg->enabled()) {
        alpha = (cg->ignoreParentGroups ? 1 : alpha) * cg->alpha;
        raycastable = (cg->ignoreParentGroups || raycastable) && cg->blocksRaycasts;
    }
    if (auto* m = g.GetComponent<RectMask2D>(); m && m->enabled()) {
        Rect r = RectTransform::Of(g).worldRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled())
            graphics_.push_back({gr, canvas, static_cast<int>(graphics_.size()), alpha, raycastable, clipped, clip});
    for (Transform* c : g.transform().children()) Visit(c->gameObject(), canvas, alpha, raycastable, clipped, clip);
}

std::vector<RaycastResult> UISystem::Raycast(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    const auto& list = Graphics();
    for (size_t i = list.size(); i-- > 0;) {
        const GraphicEntry& e = list[i];
        if (!e.raycastable || !e.graphic->raycastTarget || !e.canvas->receivesEvents) continue;
        Vec2 p = e.canvas->ScreenToCanvas(screenPoint);
        if (e.clipped && !e.clip.Contains(p)) continue;
        if (!e.graphic->Raycast(p)) continue;
        RaycastResult r;
        r.gameObject = &e.graphic->gameObject();
        r.graphic = e.graphic;
        r.depth = e.depth;
        r.sortingOrder = e.canvas->sortingOrder;
        r.screenPosition = screenPoint;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace engine::ui
