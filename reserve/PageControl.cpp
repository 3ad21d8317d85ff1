/*
 * Keeps a list of toggles in step with the number of pages. The base toggle is hidden on waking
 * and serves only as the pattern, so its look can be changed in one place. SetNumberOfPages adds
 * or removes dots at the end, and must run before SetCurrentPage can find a dot to light.
 */
#include "reserve/PageControl.h"

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void PageControl::Awake() {
    if (engine::ui::Toggle* base = indicatorBase.get()) base->gameObject().SetActive(false);
}

// Builds the dot piece by piece from the base: rectangle, picture, toggle, then check mark. Other
// components or children of the base are not carried over.
engine::ui::Toggle* PageControl::CopyToggle(const engine::ui::Toggle& base, engine::Transform* parent) {
    using namespace engine::ui;
    engine::GameObject& from = base.gameObject();
    auto* dot = engine::GameObject::Create(from.name, parent);
    auto& rt = RectTransform::Of(*dot);
    auto& src = RectTransform::Of(from);
    rt.anchorMin = src.anchorMin;
    rt.anchorMax = src.anchorMax;
    rt.pivot = src.pivot;
    rt.sizeDelta = src.sizeDelta;
    if (auto* img = from.GetComponent<Image>()) {
        auto* copy = dot->AddComponent<Image>();
        copy->sprite = img->sprite;
        copy->color = img->color;
    }
    auto* toggle = dot->AddComponent<Toggle>();
    toggle->transition = base.transition;
    toggle->colors = base.colors;
    // The mark is copied only if it is drawn by an Image, and becomes a child of the new dot.
    if (Graphic* mark = base.graphic.get(); mark && mark->gameObject().GetComponent<Image>()) {
        auto& mrt = RectTransform::Of(mark->gameObject());
        auto* m = engine::GameObject::Create(mark->gameObject().name, &dot->transform());
        auto& r = RectTransform::Of(*m);
        r.anchorMin = mrt.anchorMin;
        r.anchorMax = mrt.anchorMax;
        r.sizeDelta = mrt.sizeDelta;
        auto* markImage = m->AddComponent<Image>();
        markImage->sprite = mark->gameObject().GetComponent<Image>()->sprite;
        markImage->color = mark->color;
        // The mark lies on the dot, so it is kept from catching pointer hits itself.
        markImage->raycastTarget = false;
        toggle->graphic = markImage;
    }
    // Sharing the base's group is what ties the dots together: SetCurrentPage turns one on and
    // leaves turning off the others to the group.
    if (ToggleGroup* group = base.group()) toggle->SetGroup(group);
    return toggle;
}

void PageControl::SetNumberOfPages(int number) {
    engine::ui::Toggle* base = indicatorBase.get();
    while (static_cast<int>(indicators.size()) < number && base) {
        engine::Transform* parent = base->transform().parent();
        engine::ui::Toggle* dot = makeIndicator ? makeIndicator(*base, parent) : CopyToggle(*base, parent);
        // Without a new dot the list would not grow and this loop would never end.
        if (!dot) break;
        // The base is inactive, so a dot modelled on it may be too.
        dot->gameObject().SetActive(true);
        dot->transform().localScale = base->transform().localScale;
        dot->SetIsOn(false);
        indicators.emplace_back(dot);
    }
    // Going from 5 pages to 3 removes the last two dots and keeps the first three. An entry is
    // dropped even if its toggle has already gone.
    while (static_cast<int>(indicators.size()) > number) {
        if (engine::ui::Toggle* last = indicators.back().get()) engine::GameObject::Destroy(&last->gameObject());
        indicators.pop_back();
    }
}

void PageControl::SetCurrentPage(int index) {
    // With 3 dots, indexes 0 to 2 are accepted; others leave the lit dot unchanged.
    if (index < 0 || index >= static_cast<int>(indicators.size())) return;
    if (engine::ui::Toggle* dot = indicators[static_cast<size_t>(index)].get()) dot->SetIsOn(true);
}
