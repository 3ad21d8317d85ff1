#include "hud/Blink.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Blink::Start() {
    if (auto* i = gameObject().GetComponent<engine::ui::Image>()) {
        thisObjType = ObjType::IMAGE;
        image = i;
    } else if (auto* t = gameObject().GetComponent<engine::ui::Text>()) {
        thisObjType = ObjType::TEXT;
        text = t;
    }
}

void Blink::Update() {
    time += engine::Time::deltaTime * 5 * speed;
    const float alpha = std::sin(time) * 0.5f + 0.5f;
    if (thisObjType == ObjType::IMAGE) {
        if (image) image->color.a = alpha;
    } else if (text) {
        text->color.a = alpha;
    }
}

void ButtonBlink::Update() {
    time += engine::Time::deltaTime;
    if (time <= 1) return;
    time = 0;
    // Whether it shows now: an object under an inactive parent counts as off, so the switch turns it on.
    if (button) button->SetActive(!button->activeInHierarchy());
}
