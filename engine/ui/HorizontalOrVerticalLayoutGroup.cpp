/*
 * Stacks children along a main axis and aligns each one separately across it. SetLayout measures
 * every child along the main axis before placing any, since the starting point depends on the
 * total. PreferredSize adds up the same main sizes without moving anything.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine::ui {

// Force-expand acts only across the stack, so `available` is not used along it and callers pass 0
// there.
float HorizontalOrVerticalLayoutGroup::SizeOf(RectTransform& child, Axis axis, float available) {
    bool h = axis == Axis::Horizontal;
    bool control = h ? childControlWidth : childControlHeight;
    bool expand = h ? childForceExpandWidth : childForceExpandHeight;
    bool across = (axis == Axis::Horizontal) == vertical_;
    if (!control) return h ? child.size().x : child.size().y;
    if (across && expand) return available;
    return PreferredOf(child, axis);
}

bool HorizontalOrVerticalLayoutGroup::TakeOwnSettings() {
    return TakeChanged(seen_, seenValid_,
                       Settings{spacing, childControlWidth, childControlHeight, childForceExpandWidth,
                                childForceExpandHeight});
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    if (children.empty()) return;
    Vec2 size = RectTransform::Of(gameObject()).size();
    Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    Axis cross = vertical_ ? Axis::Horizontal : Axis::Vertical;
    float crossAvailable =
        vertical_ ? size.x - static_cast<float>(padding.horizontal()) : size.y - static_cast<float>(padding.vertical());

    // A member, so its capacity is reused by the next layout.
    std::vector<float>& mainSizes = mainSizes_;
    mainSizes.clear();
    float total = 0;
    for (auto* c : children) {
        mainSizes.push_back(SizeOf(*c, main, 0));
        total += mainSizes.back();
    }
    // Gaps lie only between children: sizes 50 and 30 with spacing 10 total 90, and the second
    // starts 60 after the first.
    total += spacing * static_cast<float>(children.size() - 1);
    float pos = StartOffset(main, total);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float crossSize = SizeOf(c, cross, crossAvailable);
        SetChildAlongAxis(c, main, pos, mainSizes[i]);
        SetChildAlongAxis(c, cross, StartOffset(cross, crossSize), crossSize);
        pos += mainSizes[i] + spacing;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const auto& children = LayoutChildren();
    Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    Axis cross = vertical_ ? Axis::Horizontal : Axis::Vertical;
    float along = 0, widest = 0;
    for (auto* c : children) {
        along += SizeOf(*c, main, 0);
        bool h = cross == Axis::Horizontal;
        // Force-expand is left out here, as it would report the group's present extent instead of
        // what the children need.
        float own =
            (h ? childControlWidth : childControlHeight) ? PreferredOf(*c, cross) : (h ? c->size().x : c->size().y);
        widest = std::max(widest, own);
    }
    // Without the check, size() - 1 would wrap around for an empty group.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    float ph = static_cast<float>(padding.horizontal()), pv = static_cast<float>(padding.vertical());
    return vertical_ ? Vec2{widest + ph, along + pv} : Vec2{along + ph, widest + pv};
}

}  // namespace engine::ui
