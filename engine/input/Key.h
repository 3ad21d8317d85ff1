#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys the game and its debug aids can read. The desktop platform maps its scan codes onto these.
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backquote,
    Count  // number of keys; not a key
};
// clang-format on

// "A", "Space", "LeftArrow", "F3", ...
std::string_view KeyName(Key key);
// The key with this name, ignoring case ("escape", "Escape"); nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
