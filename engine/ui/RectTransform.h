#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

class Canvas;
class LayoutGroup;
class UISystem;

enum class Axis { Horizontal = 0, Vertical = 1 };

// The rectangle of a UI object inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) and the pivot (0..1 of this one) place it; anchoredPosition is the
// pivot's offset from the anchor point, sizeDelta what the rectangle adds to the span of its anchors.
// The transform's localPosition follows: writing anchoredPosition moves the transform at once, and a
// localPosition written directly (a tween, a world position) is taken back into anchoredPosition, so both
// ways of moving a widget agree. When a parent is resized, the anchored position is kept.
//
// Canvas space: reference-canvas pixels, origin at the canvas's bottom-left corner, y up.
class RectTransform : public Component {
public:
    RectTransform() : registration_(this, UIKind::Rect) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& go);
    // The object's RectTransform, or nullptr.
    static RectTransform* Find(const GameObject& go);

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

    // In the object's own space, the pivot at (0, 0).
    Rect rect() const;
    // rect() inside a parent rectangle (a zero one when there is no parent).
    Rect RectIn(Rect parent) const;
    Vec2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors at the corners, no offsets.
    void Stretch();
    // Edges relative to the anchors: offsetMin is the lower-left corner, offsetMax the upper-right.
    Vec2 offsetMin();
    Vec2 offsetMax();
    void SetOffsets(Vec2 min, Vec2 max);

    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]);
    // Canvas-space bounds of the corners.
    Rect worldRect();
    bool ContainsCanvasPoint(Vec2 canvasPoint);
    Vec2 CanvasPointToLocal(Vec2 canvasPoint);
    // A screen point in this rectangle's space (through its canvas's scale). False without a canvas.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local);

    RectTransform* parentRect() const;
    Canvas* canvas() const;  // the root canvas above (or on) this object

    // Writes localPosition from the anchored position (and takes a direct write of localPosition first).
    void ApplyLayout();
    // The same, with the parent's rectangle known (a zero one without a parent).
    void ApplyLayoutIn(Rect parent);
    // ApplyLayout on every ancestor, then on this one: world positions are current afterwards.
    void ApplyLayoutUpwards();

private:
    friend class LayoutGroup;
    friend class UISystem;

    // What the layout pass last saw of this rectangle, to tell what has changed since. Compared byte for
    // byte: the parts hold no padding.
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
        Rect parent;
    };
    struct Members {
        const void* group = nullptr;
        const void* fitter = nullptr;
        const void* text = nullptr;
        const void* element = nullptr;
        uint64_t children = 0;  // which children, in which order, which of them on
        uint32_t enabled = 0;   // which of the four components were enabled
        uint32_t unused = 0;
    };
    struct Seen {
        bool valid = false;
        bool active = false;
        Placement placement{};
        Members members{};
        Vec2 position{};
    };

    Placement PlacementIn(Rect parent) const { return {anchorMin, anchorMax, pivot, sizeDelta, parent}; }
    // rect() inside `parent` for a rectangle that is not a root canvas.
    Rect RectOfChild(Rect parent) const {
        const Vec2 sz{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                      parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    }

    void Sync();
    void SyncIn(Rect parent);
    bool IsRootCanvas() const;
    // The rectangle this one lies in: its parent's, a zero one without a parent.
    Rect Surrounding() const;
    Vec2 AnchorIn(Rect parent) const;
    // Places the rectangle as a layout group does: not a change of its own that the group must undo.
    void PlaceAnchored(Vec2 position);
    Vec2 AnchorReference() const;
    const UIObject* ui() const;

    UIRegistration registration_;
    mutable const UIObject* ui_ = nullptr;
    Vec2 anchored_{};
    Vec2 lastWritten_{};
    bool written_ = false;
    // The anchored position was set, or a position written directly was taken in, since the layout
    // last looked: inside a layout group the group places the rectangle again.
    bool touched_ = false;
    Seen seen_;
};

}  // namespace engine::ui
