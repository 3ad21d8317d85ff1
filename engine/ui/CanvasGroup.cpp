/*
 * Works out how the groups on an object and its ancestors combine, walking from the object
 * upwards. Disabled groups are skipped, and an enabled one with ignoreParentGroups ends the walk
 * after its own setting has counted.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {
CanvasGroup* GroupOn(const GameObject& g) {
    const UIObject* u = UIRegistry::Of(g);
    return u ? u->canvasGroup : nullptr;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& g) {
    float a = 1;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* c = GroupOn(t->gameObject()); c && c->enabled()) {
            // Groups with alphas 0.5 and 0.4 give 0.2; with no group the result stays 1.
            a *= c->alpha;
            if (c->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* c = GroupOn(t->gameObject()); c && c->enabled()) {
            if (!c->interactable) return false;
            if (c->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* c = GroupOn(t->gameObject()); c && c->enabled()) {
            if (!c->blocksRaycasts) return false;
            if (c->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace engine::ui
