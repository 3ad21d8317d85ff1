#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

class Canvas;
class Image;
class RectTransform;
class TextBase;

// What a renderer keeps of a graphic between frames (its placed, rasterised text); goes with the graphic.
struct GraphicDrawCache {
    virtual ~GraphicDrawCache() = default;
};

// Anything drawn on a canvas: images and texts. The pointer finds the topmost enabled graphic with
// raycastTarget under it; the graphic's object (or the nearest parent that handles the event) receives it.
class Graphic : public Component {
public:
    Graphic() : registration_(this, UIKind::Graphic) {}

    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a button's colour transition; multiplied with `color` when drawn, so it never overwrites it.
    Color tint = Color::White();
    std::unique_ptr<GraphicDrawCache> drawCache;

    RectTransform& rectTransform();
    Canvas* canvas();
    // What kind of graphic this is, without a type search.
    virtual Image* AsImage() { return nullptr; }
    virtual TextBase* AsText() { return nullptr; }

    // What the renderer draws: colour x tint x the alphas of the canvas groups above.
    Color effectiveColor();
    void SetAlpha(float a) { color.a = a; }

    // True when the canvas point lies inside the rectangle.
    virtual bool Raycast(Vec2 canvasPoint);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    const UIObject* ui();

private:
    UIRegistration registration_;
    const UIObject* ui_ = nullptr;
};

}  // namespace engine::ui
