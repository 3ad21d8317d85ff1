/*
 * Builds widget objects in code: each is created under its parent, put on layer 5, given a rect
 * and then its component. The image, text and button makers all go through CreateRect, so a change
 * to placement there reaches them too. They return the component, not the object, so callers can
 * go on setting its fields.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::ui {

GameObject* UIFactory::CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    g->layer = 5;  // "UI"
    // Called for its effect alone: the object has its rect before the Canvas is added.
    RectTransform::Of(*g);
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return g;
}

GameObject* UIFactory::CreateRect(std::string name, Transform* parent, Vec2 position, Vec2 size, Vec2 anchor) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    g->layer = 5;
    auto& rt = RectTransform::Of(*g);
    // Both anchors share one point, so the rect hangs from that point of the parent instead of
    // spanning a part of it. With the default of 0.5, 0.5 that is the parent's centre.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return g;
}

GameObject* UIFactory::CreateStretched(std::string name, Transform* parent) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    g->layer = 5;
    RectTransform::Of(*g).Stretch();
    return g;
}

Image* UIFactory::CreateImage(std::string name, Transform* parent, Vec2 position, Vec2 size, Color color, Vec2 anchor) {
    auto* img = CreateRect(std::move(name), parent, position, size, anchor)->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* UIFactory::CreateText(std::string name, Transform* parent, std::string text, float fontSize, Vec2 position,
                            Vec2 size, Vec2 anchor) {
    auto* t = CreateRect(std::move(name), parent, position, size, anchor)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    // Set here, so callers who want another alignment change it on the returned text.
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

RichText* UIFactory::CreateRichText(std::string name, Transform* parent, std::string text, float fontSize,
                                    Vec2 position, Vec2 size, Vec2 anchor) {
    auto* t = CreateRect(std::move(name), parent, position, size, anchor)->AddComponent<RichText>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

Button* UIFactory::CreateButton(std::string name, Transform* parent, Vec2 position, Vec2 size, std::string label,
                                Vec2 anchor) {
    Image* img = CreateImage(std::move(name), parent, position, size, Color::White(), anchor);
    auto* b = img->gameObject().AddComponent<Button>();
    // The button and its image sit on the same object; the image is the graphic the button acts
    // on.
    b->targetGraphic = img;
    if (!label.empty()) {
        // Stretched over the image, so the label keeps to the button's rect without a size of its
        // own. An empty label makes no child at all.
        GameObject* t = CreateStretched("Text", &img->transform());
        auto* text = t->AddComponent<Text>();
        text->text = std::move(label);
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color::Black();
        // The label covers the whole button, so it is taken out of pointer hits and the image
        // beneath receives them.
        text->raycastTarget = false;
    }
    return b;
}

}  // namespace engine::ui
