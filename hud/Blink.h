#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

// Pulses the opacity of its widget (an image, or else a plain text) smoothly up and down, to draw the eye.
class Blink : public engine::Component {
public:
    enum class ObjType { TEXT = 0, IMAGE = 1 };

    float speed = 1;
    float time = 0;  // phase, radians
    ObjType thisObjType = ObjType::TEXT;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> image;

    void Start() override;
    void Update() override;
};

// Switches `button` on and off once a second.
class ButtonBlink : public engine::Component {
public:
    engine::Ref<engine::GameObject> button;
    float time = 0;

    void Update() override;
};
