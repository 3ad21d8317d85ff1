/*
 * Moves a content rectangle behind a view by dragging, wheel, inertia and scrollbars. The work
 * rests on UpdateBounds, which measures both rectangles in the view's local space, and on
 * CalculateOffset, which tells how far the content must go back to cover the view. Input handlers
 * move the content at once; LateUpdate then runs the spring and the glide, or measures the
 * velocity during a drag. It finishes by comparing with the last snapshot and informing the
 * scrollbars and listeners if something differs. Bounds must be refreshed after the content moves
 * and before they are used again.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards target (the smoothing every engine ships).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends on it, with the velocity at zero, so the spring does
    // not swing to the other side.
    if ((originalTo - current > 0.0f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}
}  // namespace

RectTransform& ScrollRect::viewRect() {
    if (RectTransform* v = viewport.get()) return *v;
    return RectTransform::Of(gameObject());
}

// Resistance of an elastic edge: the result grows with the pull but stays below the view's size. A
// pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = viewRect();
    // The corners are converted through the view's transform below, so its ancestors must be laid
    // out first.
    view.ApplyLayoutUpwards();
    Rect vr = view.rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    RectTransform* c = content.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-mn.x, -mn.y};
    for (auto& w : corners) {
        Vec3 l = view.transform().InverseTransformPoint(w);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    // Content smaller than the view behaves as if it filled the view around its pivot.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f, viewSize = viewBounds_.size();
    for (int a = 0; a < 2; ++a) {
        float excess = At(viewSize, a) - At(size, a);
        if (excess > 0) {
            // Shifts the centre so that the padding goes to the side away from the pivot. For a
            // view from -200 to 200 and content from 100 to 200 with pivot.y 1, the excess is 300
            // and the centre moves from 150 to 0: the top edge stays and the bounds reach down to
            // -200.
            At(center, a) -= excess * ((a == 0 ? c->pivot.x : c->pivot.y) - 0.5f);
            At(size, a) = At(viewSize, a);
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// The correction to add after moving the content by delta so that it covers the view again, zero
// when it already does. For a view from 0 to 100 and content from 0 to 300 moved by 20, the left
// edge would be at 20, so the result is -20. An axis that does not scroll gets no correction.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        float minOffset = viewBounds_.min.x - mn.x;
        float maxOffset = viewBounds_.max.x - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = viewBounds_.min.y - mn.y;
        float maxOffset = viewBounds_.max.y - mx.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Keeps the current value on an axis that does not scroll, whatever the caller computed, and
// refreshes the bounds after a real move.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Pressing halts a glide at once, before any drag begins.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // The pointer and content positions are both fixed here, and each drag event works from them.
    // Small errors therefore do not add up, and content held at an edge follows again when the
    // pointer comes back.
    if (!viewRect().ScreenPointToLocal(e.position, pointerStartLocal_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!viewRect().ScreenPointToLocal(e.position, local)) return;
    UpdateBounds();
    Vec2 position = contentStart_ + (local - pointerStartLocal_);
    // The bounds describe the content where it is now, so the offset is asked for the distance
    // from there, not from the start of the drag.
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The content has just been put back on its limit; this lets part of the pull through.
        // Dragged 100 too far in a view of 200, it ends about 43 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what is above
    if (vertical && !horizontal) {
        // A view that scrolls along one axis follows the stronger wheel direction, so a sideways
        // wheel also moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may run past the edge here, and LateUpdate then pulls it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
    // Makes the spring three times slower in the next LateUpdate, which clears the flag again.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    // A zero step skips all movement and also protects the division by dt further down.
    if (dt > 0) {
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                    float speed = At(velocity_, a);
                    float smooth = scrolling_ ? elasticity * 3 : elasticity;
                    float cur = At(c->anchoredPosition(), a);
                    // The spring starts with the current velocity, so a glide that crosses the
                    // edge runs on into it without a jerk.
                    At(position, a) = SmoothDamp(cur, cur + At(offset, a), speed, smooth, dt);
                    // Speeds below one unit per second become zero, so the movement comes to an
                    // end instead of creeping on.
                    if (std::fabs(speed) < 1) speed = 0;
                    At(velocity_, a) = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of the frame rate: with a
                    // rate of 0.1, a speed of 1000 drops to 100 after one second, however many
                    // frames that took.
                    At(velocity_, a) *= std::pow(decelerationRate, dt);
                    if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
                    At(position, a) += At(velocity_, a) * dt;
                } else {
                    At(velocity_, a) = 0;
                }
            }
            if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            Vec2 now = (c->anchoredPosition() - prevPosition_) / dt;
            // Moves the velocity towards the latest speed by a share of dt * 10, which is 20% for
            // a 0.02 s frame, so the glide after release does not hang on one uneven frame. It
            // needs prevPosition_ from the earlier snapshot, hence its place before
            // UpdatePrevData.
            velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    // The bounds are compared as well, so resizing the view or the content also updates the bars
    // and notifies listeners.
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Taken after the listeners ran, so a move they make through SetNormalizedPosition is part
        // of the snapshot and is not reported again next frame.
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vec2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // With nothing to scroll there is no range to divide by, so the answer is one end or the
    // other.
    if (cs <= vs + 1e-4f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    // 0 shows the left end, 1 the right. With content 300 wide, a view of 100 and 50 hidden on the
    // left, it is 50 / 200 = 0.25. Content pulled past an edge gives values outside 0..1.
    return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs + 1e-4f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    // Measured from the bottom: 0 shows the lower end, 1 the top.
    return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

Vec2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Inverse of the normalized getters. With a view starting at 0, 200 hidden and value 0.25, the
// content's lower edge belongs at -50; if it is at 0, the anchored position changes by -50. It
// writes the position directly, so it also works on an axis that the user cannot scroll.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    float minPosition = At(viewBounds_.min, axis) - value * hidden;
    Vec2 ap = c->anchoredPosition();
    float target = At(ap, axis) + minPosition - At(contentBounds_.min, axis);
    if (std::fabs(At(ap, axis) - target) > 0.01f) {
        At(ap, axis) = target;
        c->SetAnchoredPosition(ap);
        // Stops a glide on this axis, which would otherwise carry the content away from the
        // requested place.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
    if (Scrollbar* h = hBar_.get()) {
        float cs = contentBounds_.size().x;
        // The handle shows the visible share and shrinks while the content is pulled too far: view
        // 100, content 400 and 20 of overshoot give 0.2 instead of 0.25.
        h->SetSize(cs > 0 ? Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1);
        // Setting the value with notification would call the listener added in Wire, which moves
        // the content and stops its glide.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = vBar_.get()) {
        float cs = contentBounds_.size().y;
        v->SetSize(cs > 0 ? Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::Wire(Ref<Scrollbar>& slot, int& listener, Scrollbar* bar, int axis) {
    // Detaches the previous bar first; it would otherwise go on moving this content.
    if (Scrollbar* old = slot.get()) old->onValueChanged.RemoveListener(listener);
    slot = bar;
    listener = 0;
    if (!bar) return;
    // The listener holds a Ref instead of a bare pointer, so a bar that outlives this component
    // finds nothing and does nothing.
    Ref<ScrollRect> self(this);
    listener = bar->onValueChanged.AddListener([self, axis](float v) {
        if (ScrollRect* s = self.get()) s->SetNormalizedAxis(v, axis);
    });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) { Wire(hBar_, hListener_, bar, 0); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) { Wire(vBar_, vListener_, bar, 1); }
Scrollbar* ScrollRect::horizontalScrollbar() const { return hBar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return vBar_.get(); }

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Starting from a fresh snapshot, enabling the component does not by itself count as a change.
    UpdatePrevData();
}

// Ends a drag in progress, so that one cut off by disabling does not resume when the component is
// enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnDestroy() {
    if (Scrollbar* h = hBar_.get()) h->onValueChanged.RemoveListener(hListener_);
    if (Scrollbar* v = vBar_.get()) v->onValueChanged.RemoveListener(vListener_);
}

}  // namespace engine::ui
