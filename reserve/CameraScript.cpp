/*
 * Compares the screen's height-to-width ratio with kShape and shrinks the camera's viewport, in
 * fractions of the screen, along the side that is too long.
 */
#include "reserve/CameraScript.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace MyGame {

void CameraScript::Awake() {
    if (auto* cam = GetComponent<engine::Camera>(); cam && engine::Screen::width > 0) {
        const float r = static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width);
        // A square screen gives r = 1, so the view is 0.5625 of the height and starts at 0.21875,
        // centred.
        if (r < kShape)
            cam->rect = {(1 - r / kShape) / 2, 0, r / kShape, 1};
        else
            cam->rect = {0, (1 - kShape / r) / 2, 1, kShape / r};
    }
    engine::GameObject::Destroy(this);
}

}  // namespace MyGame
