#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.destroyed()) continue;
        if (auto* le = g.GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(&RectTransform::Of(g));
    }
    return out;
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) {
    Vec2 size = RectTransform::Of(gameObject()).size();
    int a = static_cast<int>(childAlignment);
    if (axis == Axis::Horizontal) {
        float surplus = size.x - (requiredSpaceWithoutPadding + static_cast<float>(padding.horizontal()));
        return static_cast<float>(padding.left) + surplus * static_cast<float>(a % 3) * 0.5f;
    }
    float surplus = size.y - (requiredSpaceWithoutPadding + static_cast<float>(padding.vertical()));
    return static_cast<float>(padding.top) + surplus * static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    Vec2 ap = child.anchoredPosition();
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        ap.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        ap.y = -pos - size * (1 - child.pivot.y);
    }
    child.SetAnchoredPosition(ap);
}

float LayoutGroup::PreferredOf(RectTransform& child, Axis axis) {
    GameObject& g = child.gameObject();
    bool h = axis == Axis::Horizontal;
    if (auto* le = g.GetComponent<LayoutElement>(); le && le->enabled()) {
        float p = h ? le->preferredWidth : le->preferredHeight;
        if (p >= 0) return p;
    }
    if (auto* lg = g.GetComponent<LayoutGroup>(); lg && lg->enabled()) {
        Vec2 p = lg->PreferredSize();
        return h ? p.x : p.y;
    }
    if (auto* t = g.GetComponent<TextBase>(); t && t->enabled()) return h ? t->preferredWidth() : t->preferredHeight();
    Vec2 s = child.size();
    return h ? s.x : s.y;
}

}  // namespace engine::ui
