#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

// Puts the English picture on an image widget authored in Japanese, on every system that is not Japanese.
class ImageLocalizer : public engine::Component {
public:
    engine::ui::Sprite englishImage;

    void Start() override;
};
