#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Stacks the children along one axis with `spacing` between them. Along the stacking axis a child keeps its
// own size unless childControl says the group sets it (to the child's preferred size); across it a
// controlled child gets its preferred size, or the whole width (height) with childForceExpand.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    Vec2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    bool TakeOwnSettings() override;

private:
    struct Settings {
        float spacing;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        bool operator==(const Settings&) const = default;
    };
    float SizeOf(RectTransform& child, Axis axis, float available);
    bool vertical_;
    std::vector<float> mainSizes_;
    Settings seen_{};
    bool seenValid_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine::ui
