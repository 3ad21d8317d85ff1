#pragma once
// Small builders the menu screens share: rounded panels, labels and pill buttons on the reference canvas.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace scenes::menu {

inline constexpr engine::Color kInk = engine::Color::FromRGBA8(34, 40, 56);
inline constexpr engine::Color kPaper = engine::Color::FromRGBA8(250, 250, 247);
inline constexpr engine::Color kBlue = engine::Color::FromRGBA8(30, 90, 200);
inline constexpr engine::Color kOrange = engine::Color::FromRGBA8(190, 74, 14);
inline constexpr engine::Color kGreen = engine::Color::FromRGBA8(16, 128, 68);
inline constexpr engine::Color kGrey = engine::Color::FromRGBA8(88, 94, 108);
inline constexpr engine::Color kGold = engine::Color::FromRGBA8(250, 200, 40);
inline constexpr engine::Color kRed() { return engine::Color::FromRGBA8(196, 36, 48); }

engine::ui::RectTransform& Place(engine::GameObject* g, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A panel with rounded corners (a nine-sliced picture made in code).
engine::ui::Image* RoundedPanel(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size, engine::Color color);
// A centred label with a soft dark shadow under it, so it reads on any background.
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                        bool shadow = false);
// A rounded button with a label "Text" that calls `onClick`.
engine::ui::Button* PillButton(const std::string& name, engine::Transform* parent, const std::string& label,
                               engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                               std::function<void()> onClick, float fontSize = 64);

}  // namespace scenes::menu

namespace scenes {
// The alert dialog's template, "Alert View".
void RegisterAlertViewTemplate();
// "CarouselTest": the character carousel on its own, for tests and screenshots.
void RegisterCarouselTestScene();
}  // namespace scenes
