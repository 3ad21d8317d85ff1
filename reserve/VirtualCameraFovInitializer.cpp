/*
 * Scales the field of view in proportion to the screen's height over width.
 */
#include "reserve/VirtualCameraFovInitializer.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Screen.h"

void VirtualCameraFovInitializer::Start() {
    if (!_vcam) return;
    float r = static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width);
    // A square screen gives 1 / 0.5625, about 1.78 times.
    if (r > 0.5625f) _vcam->Lens.FieldOfView *= r / 0.5625f;
}
