#pragma once

namespace engine::desktop {

// Where the game draws inside the window, in drawable pixels from the bottom-left corner.
struct GameArea {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    constexpr bool operator==(const GameArea&) const = default;
    bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && py >= static_cast<float>(y) && px < static_cast<float>(x + width) &&
               py < static_cast<float>(y + height);
    }
};

// The game is a portrait 9:16 frame. A drawable wider than that gets a centred 9:16 area with bars at the
// sides; a drawable as tall or taller is the game area whole (the game fits its view to it).
constexpr GameArea PortraitGameArea(int drawableWidth, int drawableHeight) {
    const int w = drawableWidth > 1 ? drawableWidth : 1;
    const int h = drawableHeight > 1 ? drawableHeight : 1;
    if (static_cast<long long>(w) * 16 <= static_cast<long long>(h) * 9) return {0, 0, w, h};
    int gw = static_cast<int>((static_cast<long long>(h) * 9 * 2 + 16) / 32);  // h * 9 / 16, rounded
    if (gw < 1) gw = 1;
    return {(w - gw) / 2, 0, gw, h};
}

}  // namespace engine::desktop
