#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

// Base of the menu views: a cached rectangle and a title that views may name.
class ViewController : public engine::Component {
public:
    // The view's rectangle, looked up once.
    engine::ui::RectTransform& CachedRectTransform();

    virtual std::string Title() const { return {}; }
    virtual void SetTitle(const std::string& /*title*/) {}

private:
    engine::Ref<engine::ui::RectTransform> cachedRectTransform_;
};
