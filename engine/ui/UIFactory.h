#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class Button;
class Image;
class RichText;
class Text;

// Shorthands for building widget trees in scene code. Positions are anchored positions (canvas units)
// relative to `anchor` of the parent.
class UIFactory {
public:
    static GameObject* CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
    static GameObject* CreateRect(std::string name, Transform* parent, Vec2 position = {}, Vec2 size = {100, 100},
                                  Vec2 anchor = {0.5f, 0.5f});
    // Fills its parent.
    static GameObject* CreateStretched(std::string name, Transform* parent);
    static Image* CreateImage(std::string name, Transform* parent, Vec2 position, Vec2 size,
                              Color color = Color::White(), Vec2 anchor = {0.5f, 0.5f});
    static Text* CreateText(std::string name, Transform* parent, std::string text, float fontSize, Vec2 position,
                            Vec2 size, Vec2 anchor = {0.5f, 0.5f});
    static RichText* CreateRichText(std::string name, Transform* parent, std::string text, float fontSize,
                                    Vec2 position, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
    // An image with a button; with a label, a child text "Text" filling it.
    static Button* CreateButton(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string label = {},
                                Vec2 anchor = {0.5f, 0.5f});
};

}  // namespace engine::ui
