#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Toggle;
}

// The row of page dots under a paged view: one toggle per page, made from a hidden base dot.
class PageControl : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> indicatorBase;
    std::vector<engine::Ref<engine::ui::Toggle>> indicators;
    // Makes one dot like the base under `parent`; the scene may give its own. The default copies the base's
    // rectangle, picture and check mark.
    std::function<engine::ui::Toggle*(const engine::ui::Toggle& base, engine::Transform* parent)> makeIndicator;

    void Awake() override;
    void SetNumberOfPages(int number);
    void SetCurrentPage(int index);

    static engine::ui::Toggle* CopyToggle(const engine::ui::Toggle& base, engine::Transform* parent);
};
