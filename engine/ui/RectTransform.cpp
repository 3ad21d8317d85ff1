/*
 * Computes UI rectangles from anchors, pivot and sizeDelta, and keeps the anchored position and
 * the transform's localPosition in step. Reading the anchored position first takes in a
 * localPosition written from elsewhere, recognised because it differs from the last value written
 * here. Placing and layout write localPosition and remember it for that comparison. Rectangles
 * depend on the parents' rectangles, so conversions to and from canvas space first lay out the
 * ancestor chain from the top down.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform* RectTransform::Find(const GameObject& go) {
    // With a current registry its answer is final: an object without an entry gives nullptr, with
    // no component search.
    if (UIRegistry* r = UIRegistry::Current()) {
        const UIObject* u = r->Find(go);
        return u ? u->rect : nullptr;
    }
    return go.GetComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (RectTransform* r = Find(go)) return *r;
    return *go.AddComponent<RectTransform>();
}

const UIObject* RectTransform::ui() const {
    // A found entry is kept for later calls; a miss is not, so the lookup is tried again next
    // time.
    if (!ui_)
        if (UIRegistry* r = registration_.registry()) ui_ = r->Find(gameObject());
    return ui_;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    UIRegistry* r = registration_.registry();
    if (!r) return p->gameObject().GetComponent<RectTransform>();
    const UIObject* u = r->Find(p->gameObject());
    return u ? u->rect : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    UIRegistry* r = registration_.registry();
    // The walk does not stop at the first canvas, so the topmost one wins over nested ones.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = r ? r->CanvasAt(*t) : t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::RectIn(Rect parent) const {
    Vec2 sz;
    const UIObject* u = ui();
    // A root canvas takes its size from the canvas itself; its anchors, sizeDelta and the parent
    // rectangle play no part.
    if (Canvas* c = u ? u->canvas : GetComponent<Canvas>(); c && c->isRootCanvas()) {
        sz = c->size();
        return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    }
    return RectOfChild(parent);
}

// Recurses to the top of the hierarchy on each call. Code that walks down a tree can pass the
// known parent rectangle to RectIn instead.
Rect RectTransform::rect() const {
    RectTransform* p = parentRect();
    return RectIn(p ? p->rect() : Rect{});
}

// With split anchors the reference point lies between them at the pivot's fraction. For a parent
// from x = -100, 200 wide, anchors 0 and 1 and pivot 0.25, it is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorIn(Rect pr) const {
    return {pr.x + pr.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
            pr.y + pr.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

Rect RectTransform::Surrounding() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::AnchorReference() const { return AnchorIn(Surrounding()); }

bool RectTransform::IsRootCanvas() const {
    const UIObject* u = ui();
    Canvas* c = u ? u->canvas : GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

void RectTransform::SyncIn(Rect parent) {
    const Vec3& lp = transform().localPosition;
    Vec2 cur{lp.x, lp.y};
    // A position written before the first layout counts too, unless it is the untouched origin.
    bool outside = written_ ? cur != lastWritten_ : (cur.x != 0 || cur.y != 0);
    // The exact comparison works because lastWritten_ holds the same floats that were stored in
    // the transform. Had (30, 0) been written and a tween set (35, 0), the anchored position
    // becomes 35 minus the anchor point.
    if (outside) {
        anchored_ = cur - AnchorIn(parent);
        touched_ = true;
    }
}

void RectTransform::Sync() { SyncIn(Surrounding()); }

void RectTransform::ApplyLayout() { ApplyLayoutIn(IsRootCanvas() ? Rect{} : Surrounding()); }

void RectTransform::ApplyLayoutIn(Rect parent) {
    if (IsRootCanvas()) {
        ui()->canvas->Refresh();
        return;
    }
    // Must come before the write below, which would otherwise overwrite a position set directly on
    // the transform.
    SyncIn(parent);
    Vec2 p = AnchorIn(parent) + anchored_;
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
    lastWritten_ = p;
    written_ = true;
}

void RectTransform::ApplyLayoutUpwards() {
    // Collects at most 64 levels. In a deeper tree the ancestors above that are not laid out,
    // though their rectangles still count through Surrounding.
    RectTransform* chain[64];
    int n = 0;
    for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
    // From the top down, each one's rectangle is the next one's surrounding.
    Rect parent = chain[n - 1]->Surrounding();
    for (int i = n - 1; i >= 0; --i) {
        chain[i]->ApplyLayoutIn(parent);
        parent = chain[i]->RectIn(parent);
    }
}

Vec2 RectTransform::anchoredPosition() {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    touched_ = true;
    PlaceAnchored(position);
}

// Unlike SetAnchoredPosition, leaves touched_ alone. For a root canvas the value is stored but the
// transform is not moved.
void RectTransform::PlaceAnchored(Vec2 position) {
    anchored_ = position;
    if (IsRootCanvas()) return;
    Vec2 p = AnchorReference() + anchored_;
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
    lastWritten_ = p;
    written_ = true;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // The anchors already span part of the parent, and sizeDelta makes up the difference: size 300
    // in a parent 400 wide with anchors 0 and 1 gives -100. Without a parent, sizeDelta is the
    // size itself.
    Vec2 ps = parentRect() ? parentRect()->size() : Vec2{};
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::offsetMin() {
    Vec2 a = anchoredPosition();
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() {
    Vec2 a = anchoredPosition();
    return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

// Inverse of offsetMin and offsetMax. Offsets of 10 and -10 on one axis give sizeDelta -20 and,
// with pivot 0.5, position 10 - 10 = 0.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    SetAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
    ApplyLayoutUpwards();
    Rect r = rect();
    const Mat4 m = transform().localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::worldRect() {
    Vec3 c[4];
    GetWorldCorners(c);
    // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::CanvasPointToLocal(Vec2 canvasPoint) {
    ApplyLayoutUpwards();
    // Uses the object's own depth, so that the point lies at the height of the pivot before it is
    // transformed back.
    Vec3 l = transform().InverseTransformPoint({canvasPoint.x, canvasPoint.y, transform().position().z});
    return {l.x, l.y};
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) { return rect().Contains(CanvasPointToLocal(canvasPoint)); }

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) {
    Canvas* c = canvas();
    // Without a canvas `local` keeps its old value.
    if (!c) return false;
    local = CanvasPointToLocal(c->ScreenToCanvas(screenPoint));
    return true;
}

}  // namespace engine::ui
