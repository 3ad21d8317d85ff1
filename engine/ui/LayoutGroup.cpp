/*
 * Arithmetic shared by the layout groups: which children take part, where the first one starts,
 * how a child is pinned to the top-left corner, and how long it would like to be. Component
 * lookups use the UI registry's entry when there is one and GetComponent otherwise. Preferred
 * sizes nest, since a child that is itself a group is asked for its own PreferredSize.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    children_.clear();
    UIRegistry* r = registration_.registry();
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.destroyed()) continue;
        const UIObject* u = r ? r->Find(g) : nullptr;
        LayoutElement* le = u ? u->element : g.GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
        if (le && le->enabled() && le->ignoreLayout) continue;
        children_.push_back(u && u->rect ? u->rect : &RectTransform::Of(g));
    }
    return children_;
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) {
    Vec2 size = RectTransform::Of(gameObject()).size();
    int a = static_cast<int>(childAlignment);
    if (axis == Axis::Horizontal) {
        // The remainder picks the column: 0, half or all of the surplus goes before the children.
        // With width 200, padding 10 + 10 and 120 needed, the surplus is 60 and the middle column
        // starts at 10 + 30 = 40.
        float surplus = size.x - (requiredSpaceWithoutPadding + static_cast<float>(padding.horizontal()));
        return static_cast<float>(padding.left) + surplus * static_cast<float>(a % 3) * 0.5f;
    }
    float surplus = size.y - (requiredSpaceWithoutPadding + static_cast<float>(padding.vertical()));
    return static_cast<float>(padding.top) + surplus * static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    // Read before the anchors change, so that a direct write of localPosition is converted with
    // the anchors it was made under.
    Vec2 ap = child.anchoredPosition();
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        ap.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        // y points up while pos counts down from the top edge: pos 10, size 40 and pivot 0.5 give
        // -10 - 20 = -30.
        ap.y = -pos - size * (1 - child.pivot.y);
    }
    child.PlaceAnchored(ap);
    child.touched_ = false;  // whatever moved it, the group has placed it now
}

float LayoutGroup::PreferredOf(RectTransform& child, Axis axis) {
    GameObject& g = child.gameObject();
    bool h = axis == Axis::Horizontal;
    const UIObject* u = child.ui();
    LayoutElement* le = u ? u->element : g.GetComponent<LayoutElement>();
    if (le && le->enabled()) {
        float p = h ? le->preferredWidth : le->preferredHeight;
        // Zero is a real preference; a negative value falls through to the next source.
        if (p >= 0) return p;
    }
    LayoutGroup* lg = u ? u->group : g.GetComponent<LayoutGroup>();
    if (lg && lg->enabled()) {
        Vec2 p = lg->PreferredSize();
        return h ? p.x : p.y;
    }
    TextBase* t = u ? u->text : g.GetComponent<TextBase>();
    if (t && t->enabled()) return h ? t->preferredWidth() : t->preferredHeight();
    Vec2 s = child.size();
    return h ? s.x : s.y;
}

}  // namespace engine::ui
