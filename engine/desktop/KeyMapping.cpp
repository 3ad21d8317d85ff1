/*
 * Translates SDL's keyboard and controller codes into the engine's Key values. Both functions
 * depend on their argument alone and answer Key::None for whatever they do not list. Several
 * inputs share one Key, so a caller cannot tell from the result which key or device it came from.
 */
#include "engine/desktop/KeyMapping.h"

namespace engine::desktop {

Key KeyFromScancode(SDL_Scancode sc) {
    // The three range checks carry over the distance from the first code: SDL_SCANCODE_C is two
    // past A, so it gives Key::A + 2. This needs Key to keep its letters, Alpha1 to Alpha9 and F1
    // to F12 in unbroken runs in the same order.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL numbers the digit row 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL places 0 right after 9, so the offset used for the digits would land one past
        // Key::Alpha9; it gets its own case.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        // SDL reports Android's back button as this code, so it acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        // Keypad digits, brackets and F13 upwards, among others, end here.
        default:
            return Key::None;
    }
}

// The d-pad gives the same Keys as the keyboard arrows, so code that handles those needs no
// controller branch.
Key KeyFromControllerButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Escape;
        default:
            return Key::None;
    }
}

}  // namespace engine::desktop
