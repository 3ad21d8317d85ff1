/*
 * Sets width and height, each only if its fit mode asks for it, to the preferred size of the
 * layout group or else the text.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
    auto& rt = RectTransform::Of(gameObject());
    const UIObject* u = UIRegistry::Of(gameObject());
    LayoutGroup* group = u ? u->group : GetComponent<LayoutGroup>();
    TextBase* text = u ? u->text : GetComponent<TextBase>();
    // A disabled group gives way to the text; with neither, the rectangle is left alone.
    if (group && !group->enabled()) group = nullptr;
    if (!group && !text) return;
    // Width first: a text's height depends on it.
    if (horizontalFit == FitMode::PreferredSize)
        rt.SetSizeWithCurrentAnchors(Axis::Horizontal, group ? group->PreferredSize().x : text->preferredWidth());
    if (verticalFit == FitMode::PreferredSize)
        rt.SetSizeWithCurrentAnchors(Axis::Vertical, group ? group->PreferredSize().y : text->preferredHeight());
}

}  // namespace engine::ui
