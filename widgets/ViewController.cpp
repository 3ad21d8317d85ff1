/*
 * Finds the view's rectangle on first use and hands out the kept reference afterwards.
 */
#include "widgets/ViewController.h"

#include "engine/ui/RectTransform.h"

engine::ui::RectTransform& ViewController::CachedRectTransform() {
    if (!cachedRectTransform_) cachedRectTransform_ = &engine::ui::RectTransform::Of(gameObject());
    return *cachedRectTransform_;
}
