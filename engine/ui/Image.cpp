/*
 * Resizes the widget to its sprite's pixel dimensions, axis by axis, and leaves it untouched when
 * either dimension is zero or negative.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetNativeSize() {
    if (sprite.size.x <= 0 || sprite.size.y <= 0) return;
    auto& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(Axis::Horizontal, sprite.size.x);
    rt.SetSizeWithCurrentAnchors(Axis::Vertical, sprite.size.y);
}

}  // namespace engine::ui
