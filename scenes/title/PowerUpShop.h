#pragma once

namespace engine {
class Transform;
}

namespace scenes::title {

// The power-ups' upgrades on the carousel: one button a kind with its level and the next price. A first
// tap asks, a second within a few seconds buys.
void BuildPowerUpShop(engine::Transform* panel);

}  // namespace scenes::title
