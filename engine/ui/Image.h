#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture (or a plain coloured rectangle when it has none).
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: the start edge
    float fillAmount = 1;  // 0..1 of the picture shown when Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the rectangle to the picture's pixels (when they are known).
    void SetNativeSize();

    Image* AsImage() override { return this; }
};

}  // namespace engine::ui
