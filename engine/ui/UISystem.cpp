#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

namespace {

// A layout that has not settled after this many passes over a change (a fitter and a group feeding each
// other) is left as the last pass placed it, to be taken up again by the next change.
constexpr int kMaxPasses = 4;

// Sibling indices from the scene root down, the scene first: orders canvases as the hierarchy does.
void HierarchyKey(const GameObject& g, std::vector<int>& key) {
    key.clear();
    for (const Transform* t = &g.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    key.push_back(g.scene() == &Engine::Current().persistentScene() ? 1 : 0);
    std::reverse(key.begin(), key.end());
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool On(const Component* c) { return c && c->enabled(); }

bool IsRootCanvas(const UIObject& u) { return u.canvas && u.canvas->isRootCanvas(); }

// The rectangle `r` is laid out in: its parent's, none for a root canvas (it fills the screen) or for an
// object under something that is not a rectangle.
Rect Surrounding(RectTransform& r, const UIObject* u) {
    if (u && IsRootCanvas(*u)) return {};
    RectTransform* p = r.parentRect();
    return p ? p->rect() : Rect{};
}

bool IsUnder(const Transform* t, const Transform& ancestor) {
    for (; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

}  // namespace

UISystem::UISystem() : registry_(UIRegistry::Current()) {
    frameHook_ = Engine::Current().AddHook(FramePhase::Input, [this] {
        stats_.rectsThisFrame = 0;
        stats_.passesThisFrame = 0;
        stats_.checksThisFrame = 0;
    });
    hook_ = Engine::Current().AddHook(FramePhase::Render, [this] { UpdateLayout(); });
}

UISystem::~UISystem() {
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveHook(hook_);
        Engine::Current().RemoveHook(frameHook_);
    }
}

UISystem& UISystem::Get() { return Engine::Current().Service<UISystem>(); }

const std::vector<Canvas*>& UISystem::RootCanvases() {
    roots_.clear();
    for (Canvas* c : registry_->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    if (roots_.size() < 2) return roots_;
    if (keys_.size() < roots_.size()) keys_.resize(roots_.size());
    order_.clear();
    for (size_t i = 0; i < roots_.size(); ++i) {
        HierarchyKey(roots_[i]->gameObject(), keys_[i]);
        order_.push_back(i);
    }
    // Ties go by the first position, as a stable sort would keep them; a stable sort takes a buffer from the
    // heap on every call, and this runs several times a frame.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        if (roots_[a]->sortingOrder != roots_[b]->sortingOrder)
            return roots_[a]->sortingOrder < roots_[b]->sortingOrder;
        if (keys_[a] != keys_[b]) return keys_[a] < keys_[b];
        return a < b;
    });
    sorted_.clear();
    for (size_t i : order_) sorted_.push_back(roots_[i]);
    roots_.swap(sorted_);
    return roots_;
}

// ---- finding what changed ----

uint32_t UISystem::EnabledBits(const UIObject& u) {
    return (On(u.group) ? 1u : 0u) | (On(u.fitter) ? 2u : 0u) | (On(u.text) ? 4u : 0u) | (On(u.element) ? 8u : 0u);
}

RectTransform::Members UISystem::MembersOf(const UIObject& u, uint64_t children) {
    RectTransform::Members m;
    m.group = u.group;
    m.fitter = u.fitter;
    m.text = u.text;
    m.element = u.element;
    m.children = children;
    m.enabled = EnabledBits(u);
    return m;
}

uint64_t UISystem::ChildrenKey(const GameObject& g) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ g.transform().children().size();
    for (const Transform* t : g.transform().children()) {
        const GameObject& c = t->gameObject();
        uint64_t v = reinterpret_cast<uintptr_t>(t) ^ (c.activeSelf() ? 1u : 0u) ^ (c.destroyed() ? 2u : 0u);
        v ^= v >> 29;
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
    }
    return h;
}

bool UISystem::Changed(RectTransform& r, const UIObject& u, Rect parent, bool parentHasGroup, bool rebuilt) {
    const RectTransform::Seen& s = r.seen_;
    const RectTransform::Placement placement = r.PlacementIn(parent);
    // Which components there are and which children only change when the list of objects is made again.
    bool dirty = !s.valid || !s.active || rebuilt || std::memcmp(&placement, &s.placement, sizeof placement) != 0 ||
                 s.members.enabled != EnabledBits(u);
    // Settings are looked at only where they matter now; where they come to matter, the change of the
    // components around them is seen first.
    if (On(u.group) && u.group->TakeSettings()) dirty = true;
    if (On(u.fitter) && u.fitter->TakeSettings()) dirty = true;
    // A child's size settings and its text matter to a group placing it, or to a fitter sizing it.
    if (parentHasGroup && On(u.element) && u.element->TakeSettings()) dirty = true;
    if (u.text && (On(u.fitter) || parentHasGroup) && u.text->TakeLayoutInputs()) dirty = true;
    return dirty;
}

RectTransform* UISystem::Climb(RectTransform* r, Rect& parent) {
    RectTransform* top = r;
    for (Transform* p = top->transform().parent(); p; p = top->transform().parent()) {
        const UIObject* pu = registry_->Find(p->gameObject());
        if (!pu || !pu->rect || !On(pu->group)) break;
        top = pu->rect;
    }
    if (top != r) parent = Surrounding(*top, registry_->Find(top->gameObject()));
    return top;
}

// The canvases' objects in hierarchy order, made again whenever the hierarchy or the UI components
// change; between those times a look over them finds what changed in a few comparisons each.
// Room for every graphic there is, shown or not, taken when the UI is built: one that comes into view
// later (a popup, a message) or the first touch does not grow the list in its frame.
void UISystem::ReserveGraphics() {
    if (const size_t all = registry_->graphics().size(); graphics_.capacity() < all) graphics_.reserve(all + all / 2);
}

void UISystem::Build(const std::vector<Canvas*>& roots) {
    ReserveGraphics();
    nodes_.clear();
    for (Canvas* c : roots) AddNode(c->transform(), -1, 0);
    nodesVersion_ = registry_->version();
    nodeRoots_.assign(roots.begin(), roots.end());
}

void UISystem::AddNode(Transform& t, int parent, uint32_t sibling) {
    GameObject& g = t.gameObject();
    Node n;
    n.t = &t;
    n.u = registry_->Find(g);
    n.parent = parent;
    n.sibling = sibling;
    n.childCount = static_cast<uint32_t>(t.children().size());
    n.children = ChildrenKey(g);
    n.active = g.activeSelf();
    n.destroyed = g.destroyed();
    n.rootCanvas = n.u && IsRootCanvas(*n.u);
    if (n.u && n.u->rect) {
        const RectTransform::Members now = MembersOf(*n.u, n.children), &seen = n.u->rect->seen_.members;
        n.rebuilt = now.group != seen.group || now.fitter != seen.fitter || now.text != seen.text ||
                    now.element != seen.element || now.children != seen.children;
    }
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    if (!n.active) return;  // what is below joins when it is switched on
    for (uint32_t k = 0; k < n.childCount; ++k) AddNode(*t.children()[k], self, k);
}

bool UISystem::Scan(const std::vector<Canvas*>& roots) {
    size_t root = 0;
    for (Node& n : nodes_) {
        Rect parent{};
        bool parentHasGroup = false;
        bool force = false;
        if (n.parent < 0) {
            if (root >= roots.size() || &roots[root]->transform() != n.t) return false;
            force = std::find(lastRoots_.begin(), lastRoots_.end(), roots[root]) == lastRoots_.end();
            ++root;
        } else {
            // The parent was checked first: its list of children tells whether this object is still there,
            // before anything of it is read.
            const Node& p = nodes_[static_cast<size_t>(n.parent)];
            const auto& kids = p.t->children();
            if (n.sibling >= kids.size() || kids[n.sibling] != n.t) return false;
            if (p.u && p.u->rect) parent = p.own;
            parentHasGroup = p.u && On(p.u->group);
        }
        const GameObject& g = n.t->gameObject();
        if (g.activeSelf() != n.active || g.destroyed() != n.destroyed) return false;
        if (!n.active) {
            if (n.u && n.u->rect) n.u->rect->seen_.active = false;
            continue;
        }
        if (n.t->children().size() != n.childCount) return false;
        ++stats_.checksThisFrame;
        RectTransform* r = n.u ? n.u->rect : nullptr;
        if (!r) continue;  // not a rectangle: what is below lies in no rectangle
        const bool dirty = Changed(*r, *n.u, parent, parentHasGroup, std::exchange(n.rebuilt, false)) || force;
        const Vec3& lp = n.t->localPosition;
        const bool written = r->written_ && (lp.x != r->lastWritten_.x || lp.y != r->lastWritten_.y);
        const bool touched = std::exchange(r->touched_, false);
        if (dirty || (parentHasGroup && (written || touched))) {
            Rect around = parent;
            RectTransform* top = Climb(r, around);
            regions_.push_back({top, around});
        } else if (written) {
            moved_.push_back({r, parent});
        }
        n.own = n.rootCanvas ? r->RectIn(parent) : r->RectOfChild(parent);
    }
    return root == roots.size();
}

bool UISystem::Covered(RectTransform* r, size_t self) const {
    for (size_t j = 0; j < regions_.size(); ++j) {
        if (j == self) continue;
        const RectTransform* other = regions_[j].root;
        if (other == r ? j < self : IsUnder(&r->transform(), other->transform())) return true;
    }
    return false;
}

void UISystem::UpdateLayoutIfRebuilt() {
    if (registry_->version() != laidOutVersion_) UpdateLayout();
}

void UISystem::UpdateLayout() {
    regions_.clear();
    moved_.clear();
    const std::vector<Canvas*>& roots = RootCanvases();
    for (Canvas* c : roots) c->Refresh();
    if (nodesVersion_ != registry_->version() || nodeRoots_ != roots) Build(roots);
    // A change of the hierarchy met half-way: what was found so far stands, the rest is looked at again.
    if (!Scan(roots)) {
        Build(roots);
        Scan(roots);
    }
    lastRoots_.assign(roots.begin(), roots.end());
    for (size_t i = 0; i < regions_.size(); ++i)
        if (!Covered(regions_[i].root, i)) LayOut(regions_[i]);
    for (size_t i = 0; i < moved_.size(); ++i) {
        const Region& m = moved_[i];
        if (Covered(m.root, SIZE_MAX)) continue;
        if (std::any_of(moved_.begin(), moved_.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const Region& o) { return o.root == m.root; }))
            continue;
        m.root->ApplyLayoutIn(m.parent);
        Count(1);
        if (const UIObject* u = registry_->Find(m.root->gameObject())) Record(*m.root, *u, m.parent);
    }
    laidOutVersion_ = registry_->version();
}

// ---- laying out ----

void UISystem::LayOut(const Region& region) {
    GameObject& g = region.root->gameObject();
    for (int i = 0; i < kMaxPasses; ++i) {
        ++stats_.passesThisFrame;
        Pass pass;
        pass.registry = registry_;
        pass.counter = this;
        pass.record = true;
        Fit(registry_, g);
        Arrange(pass, g, region.parent);
        // Without fitters or groups one pass places everything; with them, until a pass moves nothing.
        if (!pass.changed || !pass.sizes) break;
    }
}

void UISystem::ForceLayout(GameObject& root) {
    Pass pass;
    pass.registry = UIRegistry::Current();
    if (Engine::HasCurrent()) pass.counter = Engine::Current().FindService<UISystem>();
    Fit(pass.registry, root);
    Rect parent{};
    if (RectTransform* r = RectTransform::Find(root))
        parent = Surrounding(*r, pass.registry ? pass.registry->Find(root) : nullptr);
    Arrange(pass, root, parent);
}

void UISystem::Fit(UIRegistry* registry, GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (Transform* c : g.transform().children()) Fit(registry, c->gameObject());
    const UIObject* u = registry ? registry->Find(g) : nullptr;
    ContentSizeFitter* f = registry ? (u ? u->fitter : nullptr) : g.GetComponent<ContentSizeFitter>();
    if (On(f)) f->Fit();
}

void UISystem::Arrange(Pass& pass, GameObject& g, Rect parent) {
    if (!g.activeInHierarchy()) return;
    const UIObject* u = pass.registry ? pass.registry->Find(g) : nullptr;
    RectTransform* r = pass.registry ? (u ? u->rect : nullptr) : g.GetComponent<RectTransform>();
    Rect own{};
    if (r) {
        r->ApplyLayoutIn(parent);
        if (pass.counter) pass.counter->Count(1);
        if (pass.record && u && Record(*r, *u, parent)) pass.changed = true;
        own = r->RectIn(parent);
    }
    LayoutGroup* group = pass.registry ? (u ? u->group : nullptr) : g.GetComponent<LayoutGroup>();
    if (u && On(u->fitter)) pass.sizes = true;
    if (On(group)) {
        group->SetLayout();
        pass.sizes = true;
    }
    for (Transform* c : g.transform().children()) Arrange(pass, c->gameObject(), own);
}

bool UISystem::Record(RectTransform& r, const UIObject& u, Rect parent) {
    RectTransform::Seen& s = r.seen_;
    const Vec3& lp = r.transform().localPosition;
    const Vec2 position{lp.x, lp.y};
    const RectTransform::Placement placement = r.PlacementIn(parent);
    const bool changed = !s.valid || std::memcmp(&placement, &s.placement, sizeof placement) != 0 ||
                         s.position != position;
    s.valid = true;
    s.active = true;
    s.placement = placement;
    s.position = position;
    s.members = MembersOf(u, ChildrenKey(r.gameObject()));
    return changed;
}

// ---- what is drawn ----

const std::vector<GraphicEntry>& UISystem::Graphics() {
    graphics_.clear();
    ReserveGraphics();
    for (Canvas* c : RootCanvases()) {
        GameObject& g = c->gameObject();
        Visit(g, registry_->Find(g), c, 1, true, false, {});
    }
    return graphics_;
}

void UISystem::Visit(GameObject& g, const UIObject* u, Canvas* canvas, float alpha, bool raycastable, bool clipped,
                     Rect clip) {
    if (!g.activeInHierarchy()) return;
    if (u) {
        if (CanvasGroup* cg = u->canvasGroup; On(cg)) {
            alpha = (cg->ignoreParentGroups ? 1 : alpha) * cg->alpha;
            raycastable = (cg->ignoreParentGroups || raycastable) && cg->blocksRaycasts;
        }
        if (On(u->mask)) {
            Rect r = (u->rect ? *u->rect : RectTransform::Of(g)).worldRect();
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
        for (Graphic* gr : u->graphics)
            if (gr->enabled())
                graphics_.push_back(
                    {gr, canvas, static_cast<int>(graphics_.size()), alpha, raycastable, clipped, clip});
    }
    for (Transform* c : g.transform().children()) {
        GameObject& child = c->gameObject();
        Visit(child, registry_->Find(child), canvas, alpha, raycastable, clipped, clip);
    }
}

std::vector<RaycastResult> UISystem::Raycast(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    Raycast(screenPoint, out);
    return out;
}

void UISystem::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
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
}

}  // namespace engine::ui
