/*
 * Checks the covering panels on every late update and overrides the canvas group's alpha
 * accordingly.
 */
#include "scenes/main/HiddenUnder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace scenes {

void HiddenUnder::LateUpdate() {
    bool covered = false;
    // A reference that has become empty counts as not covering.
    for (const auto& c : covers)
        if (engine::GameObject* g = c.get(); g && g->activeInHierarchy()) covered = true;
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    if (covered)
        group->alpha = 0;
    else if (uncoveredAlpha >= 0)
        group->alpha = uncoveredAlpha;
}

}  // namespace scenes
