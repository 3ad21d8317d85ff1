#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextTypes.h"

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
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size the children need, padding included.
    virtual Vec2 PreferredSize() = 0;

    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // Offset from the top-left edge of the first child along an axis, given the space the children need.
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding);
    // Anchors the child to the left (horizontal) or top (vertical) edge, `pos` in from it, `size` long.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
    // A child's preferred size along an axis: LayoutElement, its own layout group, its text, else its size.
    static float PreferredOf(RectTransform& child, Axis axis);
};

}  // namespace engine::ui
