/*
 * Gives every graphic its rectangle, canvas, final colour and a plain rectangular hit test, and
 * tells the registry when one is switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const UIObject* Graphic::ui() {
    // Only a successful lookup is kept; until then each call tries again.
    if (!ui_)
        if (UIRegistry* r = registration_.registry()) ui_ = r->Find(gameObject());
    return ui_;
}

RectTransform& Graphic::rectTransform() {
    const UIObject* u = ui();
    if (u && u->rect) return *u->rect;
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() { return rectTransform().canvas(); }

Color Graphic::effectiveColor() {
    float groups = CanvasGroup::EffectiveAlpha(gameObject());
    // Alphas multiply: 0.8 in color, 0.5 in tint and 0.5 from the groups draw at 0.2.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groups};
}

bool Graphic::Raycast(Vec2 canvasPoint) { return rectTransform().ContainsCanvasPoint(canvasPoint); }

void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() {
    if (UIRegistry* r = registration_.registry()) r->GraphicSwitched();
}

void Graphic::OnDisable() {
    if (UIRegistry* r = registration_.registry()) r->GraphicSwitched();
}

}  // namespace engine::ui
