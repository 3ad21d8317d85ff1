#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    return Screen::ReferenceScaleFactor(referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    RectTransform::Of(gameObject()).pivot = {0.5f, 0.5f};
    Vec2 s = size();
    Transform& t = transform();
    t.localRotation = Quat::Identity();
    t.localScale = Vec3::One();
    if (t.parent())
        t.SetPosition({s.x * 0.5f, s.y * 0.5f, 0});
    else
        t.localPosition = {s.x * 0.5f, s.y * 0.5f, 0};
}

void Canvas::Awake() {
    EventSystem::Get();  // pointer routing and layout exist once there is a canvas
    Refresh();
}

}  // namespace engine::ui
