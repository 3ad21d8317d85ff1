#pragma once
// The menus' look, shared by the title and the end screens: rounded coloured buttons that sink when pressed,
// rounded panels, labels in both languages, dimmed backdrops. Sizes are reference-canvas pixels.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace scenes::widgets {

using engine::Color;
using engine::Vec2;

// Colours. Every text colour below reads at 4.5 : 1 or better on the fill it is used with.
inline constexpr Color kInk = Color::FromRGBA8(24, 28, 40);
inline constexpr Color kPaper = Color::FromRGBA8(250, 248, 242);
inline constexpr Color kPaperDim = Color::FromRGBA8(232, 234, 240);
inline constexpr Color kNavy = Color::FromRGBA8(22, 44, 96);
inline constexpr Color kBlue = Color::FromRGBA8(30, 90, 200);
inline constexpr Color kGreen = Color::FromRGBA8(16, 128, 68);
inline constexpr Color kRed = Color::FromRGBA8(196, 36, 48);
inline constexpr Color kOrange = Color::FromRGBA8(190, 74, 14);
inline constexpr Color kPurple = Color::FromRGBA8(108, 58, 168);
inline constexpr Color kTeal = Color::FromRGBA8(0, 112, 124);
inline constexpr Color kGold = Color::FromRGBA8(250, 198, 46);
inline constexpr Color kGrey = Color::FromRGBA8(88, 94, 108);
inline constexpr Color kShade = Color{0.03f, 0.05f, 0.11f, 0.72f};

// A white rounded rectangle, nine-sliced so any size keeps its corners; tinted by the image colour.
const engine::ui::Sprite& RoundedSprite();
// The same outline only (a frame).
const engine::ui::Sprite& RingSprite();
// A pale blue-grey rounded rectangle: a plate that a grey image colour turns dark enough for white text.
const engine::ui::Sprite& PaleRoundedSprite();
// A white disc.
const engine::ui::Sprite& DiscSprite();

// A rounded rectangle.
engine::ui::Image* Rounded(std::string name, engine::Transform* parent, Vec2 pos, Vec2 size, Color color,
                           Vec2 anchor = {0.5f, 0.5f});

// A text; with an English text, shown in English on every system that is not Japanese.
engine::ui::Text* Label(std::string name, engine::Transform* parent, std::string japanese, std::string english,
                        float fontSize, Vec2 pos, Vec2 box, Color color, Vec2 anchor = {0.5f, 0.5f});

// A label with a dark shadow under it, for text over the 3D view. Returns the front text.
engine::ui::Text* ShadowedLabel(std::string name, engine::Transform* parent, std::string japanese, std::string english,
                                float fontSize, Vec2 pos, Vec2 box, Color color, Vec2 anchor = {0.5f, 0.5f});

// A rounded, coloured button with a shadow, a label "Text" and a pressed state (darker, sunk). The object
// named `name` carries the Button; tap it by that name.
struct ButtonStyle {
    Color fill = kBlue;
    Color text = Color::White();
    float fontSize = 64;
};
engine::ui::Button* MakeButton(std::string name, engine::Transform* parent, Vec2 pos, Vec2 size, std::string japanese,
                               std::string english, ButtonStyle style = {}, Vec2 anchor = {0.5f, 0.5f});

// A full-screen dimmed backdrop that takes every touch, as the root of a modal panel (inactive when built
// with `active` false).
engine::GameObject* Backdrop(std::string name, engine::Transform* canvas, bool active = false);

// A panel window on a backdrop: a rounded paper card with a title band. Returns the card; the backdrop is
// its parent, named `name`.
engine::GameObject* Window(std::string name, engine::Transform* canvas, Vec2 size, std::string japanese,
                           std::string english, Color band = kNavy);

}  // namespace scenes::widgets
