#include "engine/ui/WidgetLocator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

std::optional<Vec2> WidgetLocator::ScreenCentre(std::string_view name) {
    // Layout first, so that a panel opened this frame is where it will be drawn.
    UISystem::Get().UpdateLayout();
    RectTransform* found = nullptr;
    for (Component* c : Engine::Current().components()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (!rt || rt->gameObject().name != name || !rt->gameObject().activeInHierarchy()) continue;
        Canvas* canvas = rt->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        found = rt;  // later in creation order: drawn over the earlier ones of the same name
    }
    if (!found) return std::nullopt;
    const Rect r = found->worldRect();
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return found->canvas()->CanvasToScreen(centre);
}

}  // namespace engine::ui
