/*
 * Draws two sprites in code and uses them, with plain widgets, to give the HUD its look. The
 * sprites are painted pixel by pixel from distances, with the alpha taken from Coverage for soft
 * edges. An outline is made of sibling copies of a text, each with a TextOutline that pulls the
 * source's state into the copy in LateUpdate. StyleButton works once on an existing button,
 * layering a face between its image and its label.
 */
#include "widgets/UiLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace Trevik::Kelvor {

namespace {
using engine::Color;
using engine::Vec2;

// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is `d`: a one-pixel soft edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

engine::ui::Sprite MakeRounded() {
    constexpr int size = 64;
    constexpr float radius = 24;
    auto tex = std::make_shared<engine::Texture2D>(size, size, Color::Clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // The nearest point of the inner square from 24 to 40; the distance to it less the
            // radius is the signed distance to the rounded edge. Pixel (0, 0) gives about 33.2 -
            // 24 = 9.2, so it is clear; pixel (0, 32) gives 23.5 - 24 = -0.5, so it is fully
            // covered.
            const float cx = std::clamp(px, radius, size - radius), cy = std::clamp(py, radius, size - radius);
            const float d = std::hypot(px - cx, py - cy) - radius;
            tex->SetPixel(x, y, Color{1, 1, 1, Coverage(d)});
        }
    tex->Apply();
    engine::ui::Sprite s;
    s.texture = tex;
    s.size = {size, size};
    // The border equals the corner radius, so slicing stretches only the straight parts and the
    // corners stay round.
    s.border = {radius, radius, radius, radius};
    return s;
}

engine::ui::Sprite MakeCoin() {
    constexpr int size = 64;
    const Color rim = Color::FromRGBA8(190, 120, 10), face = Color::FromRGBA8(255, 205, 40),
                shine = Color::FromRGBA8(255, 240, 150), edge = Color::FromRGBA8(90, 50, 0);
    auto tex = std::make_shared<engine::Texture2D>(size, size, Color::Clear());
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            const float r = std::hypot(dx, dy);
            // A dark edge keeps the coin round against any background, then the rim, the face and a shine.
            Color p = r > c - 3 ? edge : r > c - 9 ? rim : face;
            // With c = 32 the face ends at radius 23, so the shine is an arc between radii 12 and
            // 23 in one quadrant.
            if (r <= c - 9 && dx < -4 && dy > 4 && r > c - 20) p = shine;
            // Alpha comes last because the colour choice above replaces the whole pixel. The edge
            // lies at radius 31.5, so coverage falls from 1 at 31 to 0 at 32, inside the texture.
            p.a = Coverage(r - (c - 0.5f));
            tex->SetPixel(x, y, p);
        }
    tex->Apply();
    engine::ui::Sprite s;
    s.texture = tex;
    s.size = {size, size};
    return s;
}
}  // namespace

const engine::ui::Sprite& RoundedSprite() {
    // Built on the first call and shared by all callers; the reference stays valid until the
    // program ends.
    static const engine::ui::Sprite s = MakeRounded();
    return s;
}

const engine::ui::Sprite& CoinSprite() {
    static const engine::ui::Sprite s = MakeCoin();
    return s;
}

void TextOutline::LateUpdate() {
    auto* copy = gameObject().GetComponent<engine::ui::TextBase>();
    engine::ui::TextBase* src = source.get();
    if (!copy) return;
    if (!src) {
        // Only the text widget is switched off, not this component, so a hidden source that shows
        // again brings its copy back.
        copy->SetEnabled(false);
        return;
    }
    const bool shown = src->isActiveAndEnabled();
    if (copy->enabled() != shown) copy->SetEnabled(shown);
    if (!shown) return;
    if (copy->text != src->text) copy->text = src->text;
    copy->fontSize = src->fontSize;
    copy->fontStyle = src->fontStyle;
    copy->alignment = src->alignment;
    copy->enableAutoSizing = src->enableAutoSizing;
    copy->fontSizeMin = src->fontSizeMin;
    copy->fontSizeMax = src->fontSizeMax;
    // The source's alpha scales the outline's own, so both fade together: 0.9 at half alpha gives
    // 0.45.
    copy->color = Color{color_.r, color_.g, color_.b, color_.a * src->color.a};
    auto& from = src->rectTransform();
    auto& to = copy->rectTransform();
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.sizeDelta = from.sizeDelta;
    // Adding the offset to the source's position works because both share a parent and, from the
    // lines above, the same anchors and pivot.
    to.SetAnchoredPosition(from.anchoredPosition() + offset);
    transform().localScale = src->transform().localScale;
}

void AddOutlineCopy(engine::ui::TextBase& text, Vec2 offset, Color color) {
    engine::GameObject& src = text.gameObject();
    engine::Transform* parent = src.transform().parent();
    engine::ui::TextBase* copy = nullptr;
    // The copy is of the same widget kind as its source, so both treat the string alike. The 100
    // by 100 size is a placeholder that the first LateUpdate replaces.
    if (dynamic_cast<engine::ui::RichText*>(&text))
        copy = engine::ui::UIFactory::CreateRichText(src.name + "Outline", parent, text.text, text.fontSize, {}, {100, 100});
    else
        copy = engine::ui::UIFactory::CreateText(src.name + "Outline", parent, text.text, text.fontSize, {}, {100, 100});
    copy->raycastTarget = false;
    copy->text.reserve(text.text.capacity());  // the room the text keeps, so following it costs no heap
    // Drawn first, so the text itself lies on top.
    copy->transform().SetSiblingIndex(src.transform().GetSiblingIndex());
    auto* outline = copy->gameObject().AddComponent<TextOutline>();
    outline->source = &text;
    outline->offset = offset;
    outline->color_ = color;
    // Run once by hand so the copy matches before its first frame; the source must be set by then,
    // or the copy would be disabled.
    outline->LateUpdate();
}

void TextOutline::Add(engine::ui::TextBase& text, float width, Color color) {
    // The copies go to the four diagonals, each moved by the width on both axes.
    for (Vec2 d : {Vec2{width, -width}, Vec2{-width, -width}, Vec2{width, width}, Vec2{-width, width}})
        AddOutlineCopy(text, d, color);
}

// Call it once per button: each call on a button with an image adds another face.
void StyleButton(engine::ui::Button& button, Color color, float labelSize) {
    // The button's own image is the darker edge below the face: the button stands off the screen. The face is a
    // child drawn over it, below the label, and is what the press darkens.
    if (auto* image = button.gameObject().GetComponent<engine::ui::Image>()) {
        image->sprite = RoundedSprite();
        image->type = engine::ui::ImageType::Sliced;
        image->color = Color{color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 1};
        auto* face = engine::ui::UIFactory::CreateImage("Face", &button.transform(), {}, {0, 0}, color);
        face->sprite = RoundedSprite();
        face->type = engine::ui::ImageType::Sliced;
        face->raycastTarget = false;
        auto& frt = face->rectTransform();
        frt.Stretch();
        // The face stops 10 units above the bottom, and that strip of the darker image is the
        // visible edge.
        frt.SetOffsets({0, 10}, {0, 0});
        face->transform().SetAsFirstSibling();
        button.targetGraphic = face;
    }
    // These tints multiply the face's colour: white leaves it as it is, and 0.62 turns a channel
    // of 0.5 into 0.31.
    button.colors.normalColor = Color::White();
    button.colors.highlightedColor = Color::White();
    button.colors.pressedColor = Color{0.62f, 0.62f, 0.62f, 1};
    button.colors.fadeDuration = 0.05f;
    if (auto* label = button.gameObject().GetComponentInChildren<engine::ui::TextBase>(true)) {
        // A minimum, not a fixed size: with 64, a label of 40 grows to 64 and one of 80 stays.
        label->fontSize = std::max(label->fontSize, labelSize);
        label->fontStyle = engine::ui::FontStyle::Bold;
        label->color = Color::White();
        label->alignment = engine::ui::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
        auto& lrt = label->rectTransform();
        lrt.Stretch();
        // The same inset as the face, so the label is centred on the face rather than on the whole
        // button.
        lrt.SetOffsets({0, 10}, {0, 0});
    }
}

}  // namespace Trevik::Kelvor
