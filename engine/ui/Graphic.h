#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Anything drawn on a canvas: images and texts. The pointer finds the topmost enabled graphic with
// raycastTarget under it; the graphic's object (or the nearest parent that handles the event) receives it.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a button's colour transition; multiplied with `color` when drawn, so it never overwrites it.
    Color tint = Color::White();

    RectTransform& rectTransform();
    Canvas* canvas();

    // What the renderer draws: colour x tint x the alphas of the canvas groups above.
    Color effectiveColor();
    void SetAlpha(float a) { color.a = a; }

    // True when the canvas point lies inside the rectangle.
    virtual bool Raycast(Vec2 canvasPoint);

    void Awake() override;
};

}  // namespace engine::ui
