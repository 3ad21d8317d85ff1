/*
 * Builds the menus' shared widgets: rounded panels, centred labels and pill buttons. They are
 * plain functions that create objects under a given parent and return the main component, leaving
 * the objects to the scene. Panels and pills share one white rounded sprite, tinted through the
 * image's colour.
 */
#include "scenes/MenuKit.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes::menu {

namespace {
using engine::Color;
using engine::Vec2;

// White, with corners rounded over 24 of its 64 pixels and a soft one-pixel edge.
const engine::ui::Sprite& RoundedSprite() {
    // Made on the first call and then shared by each panel, so a change to this sprite would show
    // on them all.
    static const engine::ui::Sprite sprite = [] {
        constexpr int kSize = 64;
        constexpr float kRadius = 24;
        auto tex = std::make_shared<engine::Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Clamping gives the nearest point of the inner square from 24 to 40, and alpha
                // falls with the distance from it. Pixel (32, 0) is 23.5 away and stays opaque;
                // pixel (6, 7) is about 24.05 away and gets 0.45; the corner pixel is 33 away and
                // gets 0.
                const float cx = std::clamp(px, kRadius, kSize - kRadius), cy = std::clamp(py, kRadius, kSize - kRadius);
                const float d = std::hypot(px - cx, py - cy);
                tex->SetPixel(x, y, Color{1, 1, 1, engine::Clamp01(kRadius - d + 0.5f)});
            }
        tex->Apply();
        engine::ui::Sprite s;
        s.texture = tex;
        s.size = {kSize, kSize};
        // Wider than the 24-pixel radius, so the curves stay inside the unstretched corners and
        // only the 8 pixels between the borders stretch.
        s.border = {28, 28, 28, 28};
        return s;
    }();
    return sprite;
}
}  // namespace

engine::ui::RectTransform& Place(engine::GameObject* g, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = engine::ui::RectTransform::Of(*g);
    // With both anchors on one point, sizeDelta is the size itself and the position is an offset
    // from that point.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::ui::Image* RoundedPanel(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position,
                                Vec2 size, Color color) {
    auto* g = engine::GameObject::Create(name, parent);
    Place(g, anchor, position, size);
    auto* img = g->AddComponent<engine::ui::Image>();
    img->sprite = RoundedSprite();
    img->type = engine::ui::ImageType::Sliced;
    img->color = color;
    return img;
}

engine::ui::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                        Vec2 anchor, Vec2 position, Vec2 size, Color color, bool shadow) {
    // Makes one text object; the shadow and the label differ only in name, position and colour.
    auto make = [&](const std::string& n, engine::Transform* p, Vec2 at, Color c) {
        auto* g = engine::GameObject::Create(n, p);
        Place(g, anchor, at, size);
        auto* t = g->AddComponent<engine::ui::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = engine::ui::TextAnchor::MiddleCenter;
        t->color = c;
        t->raycastTarget = false;
        return t;
    };
    if (!shadow) return make(name, parent, position, color);
    // The shadow is a sibling drawn first; the label keeps the name the code looks up.
    make(name + "Shadow", parent, position + Vec2{4, -4}, Color{0, 0, 0, 0.55f});
    // Only the front label is returned. The shadow has its own copy of the text, so changing the
    // label later does not change it.
    return make(name, parent, position, color);
}

engine::ui::Button* PillButton(const std::string& name, engine::Transform* parent, const std::string& label,
                               Vec2 anchor, Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                               float fontSize) {
    engine::ui::Image* img = RoundedPanel(name, parent, anchor, position, size, color);
    auto* button = img->gameObject().AddComponent<engine::ui::Button>();
    button->targetGraphic = img;
    // An empty function adds no listener, so a caller can attach its own afterwards.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The alert dialog finds the caption by this name. It ignores touches so that a press lands on
    // the pill.
    auto* t = engine::GameObject::Create("Text", &img->transform());
    engine::ui::RectTransform::Of(*t).Stretch();
    auto* text = t->AddComponent<engine::ui::Text>();
    text->text = label;
    text->fontSize = fontSize;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->color = Color::White();
    text->raycastTarget = false;
    return button;
}

}  // namespace scenes::menu
