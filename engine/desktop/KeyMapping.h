#pragma once
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include "engine/input/Key.h"

namespace engine::desktop {

// The engine key for a physical key (by position, so WASD stays WASD on any layout); Key::None for
// keys the game has no use for.
Key KeyFromScancode(SDL_Scancode scancode);

// The key a game-controller button stands for: the d-pad is the arrow keys (the Left/Right/Up/Down
// buttons), the south face button is Space ("MainAction"), start is Escape ("Pause"). Key::None for the
// rest.
Key KeyFromControllerButton(SDL_GameControllerButton button);

}  // namespace engine::desktop
