/*
 * Turns the object by its speed times the frame time, about an axis in its own space.
 */
#include "scenes/main/Spin.h"

#include "engine/core/Core.h"

namespace scenes::line {

void Spin::Update() {
    transform().localRotation = transform().localRotation * engine::Quat::AngleAxis(degreesPerSecond * engine::Time::deltaTime, axis);
}

}  // namespace scenes::line
