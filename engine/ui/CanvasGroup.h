#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIRegistry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades, locks or makes click-through a whole subtree of widgets at once.
class CanvasGroup : public Component {
public:
    CanvasGroup() : registration_(this, UIKind::CanvasGroup) {}

    float alpha = 1;
    bool interactable = true;    // false: buttons and toggles below ignore the pointer
    bool blocksRaycasts = true;  // false: the pointer passes through every widget below
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups on the object and above it.
    static float EffectiveAlpha(const GameObject& g);
    static bool AllowsInteraction(const GameObject& g);
    static bool AllowsRaycasts(const GameObject& g);

private:
    UIRegistration registration_;
};

}  // namespace engine::ui
