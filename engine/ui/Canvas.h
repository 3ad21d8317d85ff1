#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

// The root of a screen's widgets: a canvas of reference size 1080 x 1920 (portrait) scaled to the screen.
// With matchWidthOrHeight 0 the canvas is always 1080 wide and as tall as the screen's shape makes it; with 1
// always 1920 tall. Root canvases draw in sortingOrder (higher on top); inside a canvas later objects in the
// hierarchy draw over earlier ones.
class Canvas : public Component {
public:
    Canvas() : registration_(this, UIKind::Canvas) {}
    ~Canvas() override;

    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool receivesEvents = true;  // pointer events reach its widgets

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // In canvas units.
    Vec2 size() const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

    // Places a root canvas so that canvas space has its origin at the bottom-left corner.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    UIRegistration registration_;
    // The last scale worked out, and what it was worked out from.
    mutable float scale_ = 1;
    mutable int scaleScreen_[2] = {-1, -1};
    mutable Vec2 scaleReference_{};
    mutable float scaleMatch_ = -1;
    // Where the last Refresh put the canvas, and what it stood on.
    bool placed_ = false;
    Transform* placedParent_ = nullptr;
    float placedParentMatrix_[16] = {};
    Vec3 placedLocal_{};
    Vec3 placedTarget_{};
};

}  // namespace engine::ui
