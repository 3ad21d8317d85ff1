/*
 * Finds the root of nested canvases, works out its screen scale and places it so that canvas space
 * starts at the bottom-left corner. Scale and placement are each cached with the inputs they came
 * from and redone when one of those differs. The canvas joins the UI registry when enabled and
 * leaves it when disabled or destroyed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Canvas::~Canvas() {
    if (UIRegistry* r = registration_.registry()) r->RemoveCanvas(this);
}

namespace {
Canvas* CanvasOn(UIRegistry* r, const Transform& t) {
    return r ? r->CanvasAt(t) : t.gameObject().GetComponent<Canvas>();
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (CanvasOn(registration_.registry(), *t)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    // Walks to the top without stopping, so the outermost canvas wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = CanvasOn(registration_.registry(), *t)) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    // A nested canvas takes the root's scale; its own reference resolution and match value play no
    // part.
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    if (scaleScreen_[0] != Screen::width || scaleScreen_[1] != Screen::height ||
        scaleReference_ != referenceResolution || scaleMatch_ != matchWidthOrHeight) {
        scale_ = Screen::ReferenceScaleFactor(referenceResolution, matchWidthOrHeight);
        scaleScreen_[0] = Screen::width;
        scaleScreen_[1] = Screen::height;
        scaleReference_ = referenceResolution;
        scaleMatch_ = matchWidthOrHeight;
    }
    return scale_;
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    // At a scale of 2, a 2160 x 3840 screen gives 1080 x 1920 units.
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    const UIObject* u = registration_.registry() ? registration_.registry()->Find(gameObject()) : nullptr;
    (u && u->rect ? *u->rect : RectTransform::Of(gameObject())).pivot = {0.5f, 0.5f};
    Vec2 s = size();
    // With the pivot in the middle, half the size puts the lower left corner at the origin: 1080 x
    // 1920 is placed at (540, 960).
    const Vec3 target{s.x * 0.5f, s.y * 0.5f, 0};
    Transform& t = transform();
    t.localRotation = Quat::Identity();
    t.localScale = Vec3::One();
    Transform* p = t.parent();
    if (!p) {
        t.localPosition = target;
        // Forgets the cached placement, so a canvas given a parent later is placed afresh.
        placed_ = false;
        return;
    }
    // Working the world position back through the parent costs a matrix inverse: only when something moved.
    const Mat4 pm = p->localToWorldMatrix();
    if (placed_ && placedParent_ == p && placedTarget_ == target && placedLocal_ == t.localPosition &&
        std::equal(std::begin(pm.m), std::end(pm.m), std::begin(placedParentMatrix_)))
        return;
    t.SetPosition(target);
    placed_ = true;
    placedParent_ = p;
    placedTarget_ = target;
    // Read back after SetPosition: if other code moves the canvas, the comparison above fails and
    // it is placed again.
    placedLocal_ = t.localPosition;
    std::copy(std::begin(pm.m), std::end(pm.m), std::begin(placedParentMatrix_));
}

void Canvas::Awake() {
    EventSystem::Get();  // pointer routing and layout exist once there is a canvas
    Refresh();
}

void Canvas::OnEnable() {
    if (UIRegistry* r = registration_.registry()) r->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UIRegistry* r = registration_.registry()) r->RemoveCanvas(this);
}

}  // namespace engine::ui
