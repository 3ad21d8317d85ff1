#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

// A scroll view: the pointer drags `content` inside `viewport` (its own rectangle when unset). After the
// release the content glides on with the drag's speed, slowing by decelerationRate per second; an
// elastic view lets the content be pulled past its edges and springs back. Positions are in canvas units.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second
    float scrollSensitivity = 1;
    UIEvent<Vec2> onValueChanged;  // normalizedPosition, whenever the content moved

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 shows the left / bottom end of the content, 1 the right / top end.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    // Scrollbars follow the content, and moving them scrolls it.
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* horizontalScrollbar() const;
    Scrollbar* verticalScrollbar() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min{}, max{};
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds2&) const = default;
    };
    RectTransform& viewRect();
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);
    void UpdateScrollbars(Vec2 offset);
    void UpdatePrevData();
    void Wire(Ref<Scrollbar>& slot, int& listener, Scrollbar* bar, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Bounds2 viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vec2 velocity_{};
    Vec2 prevPosition_{};
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    bool dragging_ = false;
    bool scrolling_ = false;
    Ref<Scrollbar> hBar_, vBar_;
    int hListener_ = 0, vListener_ = 0;
};

}  // namespace engine::ui
