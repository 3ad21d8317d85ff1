#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextTypes.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Places the active children of its object (those without LayoutElement.ignoreLayout) in the layout pass.
// Children are anchored to the group's upper-left corner and sized as the group decides.
class LayoutGroup : public Component {
public:
    LayoutGroup() : registration_(this, UIKind::Group) {}

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size the children need, padding included.
    virtual Vec2 PreferredSize() = 0;

    // Valid until the next call.
    const std::vector<RectTransform*>& LayoutChildren();

    // True when the settings differ from those of the last call (the first call: true).
    bool TakeSettings() {
        const bool common = !seenValid_ || !(seenPadding_ == padding) || seenAlignment_ != childAlignment;
        seenPadding_ = padding;
        seenAlignment_ = childAlignment;
        seenValid_ = true;
        const bool own = TakeOwnSettings();
        return common || own;
    }

protected:
    virtual bool TakeOwnSettings() = 0;

    // Offset from the top-left edge of the first child along an axis, given the space the children need.
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding);
    // Anchors the child to the left (horizontal) or top (vertical) edge, `pos` in from it, `size` long.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
    // A child's preferred size along an axis: LayoutElement, its own layout group, its text, else its size.
    static float PreferredOf(RectTransform& child, Axis axis);

private:
    UIRegistration registration_;
    std::vector<RectTransform*> children_;
    RectOffset seenPadding_;
    TextAnchor seenAlignment_ = TextAnchor::UpperLeft;
    bool seenValid_ = false;
};

// Keeps a copy of some settings and tells whether they changed since the last look.
template <class T>
bool TakeChanged(T& seen, bool& valid, const T& now) {
    const bool changed = !valid || !(seen == now);
    seen = now;
    valid = true;
    return changed;
}

}  // namespace engine::ui
