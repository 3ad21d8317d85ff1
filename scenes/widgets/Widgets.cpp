/*
 * Draws the shared sprites of the interface in code and builds the common widgets from them. A
 * coverage function gives the alpha of each pixel, Paint turns it into a texture, and Sliced adds
 * the borders that let one small picture fit rectangles of many sizes. Rounded and Label are the
 * base pieces; the button, backdrop and window are put together from them. The builders parent
 * what they create to the given transform and return a pointer for further changes.
 */
#include "scenes/widgets/Widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "menus/PressFeedback.h"
#include "widgets/TextLocalizer.h"

namespace scenes::widgets {

namespace {
using engine::GameObject;
namespace ui = engine::ui;

constexpr int kSide = 128;
// In texture pixels. The sliced border is kRadius + 4 = 48 a side, which leaves 128 - 96 = 32
// pixels to stretch; a radius of 60 or more would leave none.
constexpr float kRadius = 44;

// Coverage of a rounded rectangle (inset by `inset`) at the pixel centre, with a one-pixel soft edge.
float RoundedCoverage(float x, float y, float inset, float radius) {
    // lo and hi bound the centres of the corner arcs, and between them the distance is zero. With
    // inset 1 and radius 44 they are 45 and 83: at mid-height, x = 0.5 lies 0.5 outside and gets
    // 0, x = 1.5 lies 0.5 inside and gets 1.
    const float lo = inset + radius, hi = kSide - inset - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    const float outside = std::sqrt(dx * dx + dy * dy) - radius;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// The fill goes into pixels of zero coverage too and only alpha varies, so bilinear filtering
// mixes no other colour into the edge. The plain function pointer accepts only lambdas without
// captures.
std::shared_ptr<engine::Texture2D> Paint(float (*coverage)(float, float), Color fill = Color::White()) {
    auto tex = std::make_shared<engine::Texture2D>(kSide, kSide, Color::Clear());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            tex->SetPixel(
                x, y,
                Color{fill.r, fill.g, fill.b, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)});
    tex->filterMode = engine::FilterMode::Bilinear;
    tex->Apply();
    return tex;
}

ui::Sprite Sliced(std::shared_ptr<engine::Texture2D> tex, float border) {
    ui::Sprite s;
    s.texture = std::move(tex);
    s.size = {kSide, kSide};
    s.border = {border, border, border, border};
    return s;
}
}  // namespace

// Pictures made once for the process: they never change, and every image that shows one shares it.
const ui::Sprite& RoundedSprite() {
    // The curve ends at inset 1 + radius 44 = 45, inside the 48 pixel border, so slicing never
    // stretches a corner.
    static const ui::Sprite s =
        Sliced(Paint([](float x, float y) { return RoundedCoverage(x, y, 1, kRadius); }), kRadius + 4);
    return s;
}

const ui::Sprite& PaleRoundedSprite() {
    static const ui::Sprite s = Sliced(
        Paint([](float x, float y) { return RoundedCoverage(x, y, 1, kRadius); }, Color::FromRGBA8(222, 228, 238)),
        kRadius + 4);
    return s;
}

const ui::Sprite& RingSprite() {
    static const ui::Sprite s =
        Sliced(Paint([](float x, float y) {
                   // Both shapes have their arc centres at 45 and 83 (1 + 44 and 11 + 34), so the
                   // ring is an even 10 pixels thick round the corners as well.
                   return RoundedCoverage(x, y, 1, kRadius) - RoundedCoverage(x, y, 11, kRadius - 10);
               }),
               kRadius + 4);
    return s;
}

const ui::Sprite& DiscSprite() {
    static const ui::Sprite s = [] {
        ui::Sprite d;
        // Radius 63 with inset 1 brings lo and hi together at 64, which turns the rounded
        // rectangle into a circle. No border is set, so the rectangle showing it should be square
        // to keep it round.
        d.texture = Paint([](float x, float y) { return RoundedCoverage(x, y, 1, kSide / 2.0f - 1); });
        d.size = {kSide, kSide};
        return d;
    }();
    return s;
}

ui::Image* Rounded(std::string name, engine::Transform* parent, Vec2 pos, Vec2 size, Color color, Vec2 anchor) {
    auto* img = ui::UIFactory::CreateImage(std::move(name), parent, pos, size, color, anchor);
    img->sprite = RoundedSprite();
    img->type = ui::ImageType::Sliced;
    return img;
}

ui::Text* Label(std::string name, engine::Transform* parent, std::string japanese, std::string english, float fontSize,
                Vec2 pos, Vec2 box, Color color, Vec2 anchor) {
    auto* t = ui::UIFactory::CreateText(std::move(name), parent, std::move(japanese), fontSize, pos, box, anchor);
    t->color = color;
    t->raycastTarget = false;
    t->enableAutoSizing = true;  // a long translation shrinks to its box rather than spilling out
    t->fontSizeMax = fontSize;
    // A label of 76 may shrink to 40; one of 34 has equal limits and keeps its size.
    t->fontSizeMin = std::min(fontSize, 40.0f);
    // Without an English text no localizer is added, and the first text stands in any language.
    if (!english.empty()) t->gameObject().AddComponent<TextLocalizer>()->englishText = std::move(english);
    return t;
}

ui::Text* ShadowedLabel(std::string name, engine::Transform* parent, std::string japanese, std::string english,
                        float fontSize, Vec2 pos, Vec2 box, Color color, Vec2 anchor) {
    const float drop = std::max(3.0f, fontSize * 0.06f);
    // Made before the front label so that it lies beneath it, and from copies of the strings,
    // which are moved only afterwards. The offset is 6 at size 100 and never under 3. Only the
    // front label is returned, so a later change to its text does not reach the shadow.
    auto* shadow = Label(name + "Shadow", parent, japanese, english, fontSize, {pos.x + drop, pos.y - drop}, box,
                         Color{0, 0, 0, 0.75f}, anchor);
    auto* front =
        Label(std::move(name), parent, std::move(japanese), std::move(english), fontSize, pos, box, color, anchor);
    front->fontStyle = shadow->fontStyle = ui::FontStyle::Bold;
    return front;
}

ui::Button* MakeButton(std::string name, engine::Transform* parent, Vec2 pos, Vec2 size, std::string japanese,
                       std::string english, ButtonStyle style, Vec2 anchor) {
    GameObject* root = ui::UIFactory::CreateRect(std::move(name), parent, pos, size, anchor);
    auto* shadow = Rounded("Shadow", &root->transform(), {0, -10}, size, Color{0, 0, 0, 0.35f});
    shadow->raycastTarget = false;
    auto* face = Rounded("Face", &root->transform(), {}, size, style.fill);
    // A lighter strip along the top edge: the button reads as raised. It stays above the label, whose white
    // letters would lose contrast on a lighter band.
    const float glossHeight = std::min(size.y * 0.14f, 26.0f);
    // For a height of 150 the strip is 21 high and centred at 75 - 8 - 10.5 = 56.5, which puts its
    // top 8 below the button's edge. The 26 cap applies from a height of about 186.
    auto* gloss = Rounded("Gloss", &face->transform(), {0, size.y * 0.5f - 8 - glossHeight * 0.5f},
                          {size.x - 40, glossHeight}, Color{1, 1, 1, 0.16f});
    gloss->raycastTarget = false;
    auto* button = root->AddComponent<ui::Button>();
    // The state colours act on the face alone, not on the shadow, gloss or label.
    button->targetGraphic = face;
    button->colors.highlightedColor = Color{0.95f, 0.95f, 0.95f, 1};
    button->colors.pressedColor = Color{0.72f, 0.72f, 0.72f, 1};
    root->AddComponent<PressFeedback>();
    // An empty Japanese text gives a button without a label, even if an English one is passed.
    if (!japanese.empty()) {
        auto* label = Label("Text", &root->transform(), std::move(japanese), std::move(english), style.fontSize, {},
                            {size.x - 32, size.y - 16}, style.text);
        label->fontStyle = ui::FontStyle::Bold;
    }
    return button;
}

GameObject* Backdrop(std::string name, engine::Transform* canvas, bool active) {
    auto* shade = ui::UIFactory::CreateImage(std::move(name), canvas, {}, {0, 0}, kShade);
    // Stretch fits the shade to the canvas, so the zero size above is only a placeholder.
    ui::RectTransform::Of(shade->gameObject()).Stretch();
    shade->gameObject().SetActive(active);
    return &shade->gameObject();
}

GameObject* Window(std::string name, engine::Transform* canvas, Vec2 size, std::string japanese, std::string english,
                   Color band) {
    GameObject* backdrop = Backdrop(std::move(name), canvas);
    auto* card = Rounded("Card", &backdrop->transform(), {0, 20}, size, kPaper);
    // The band's centre is 80 below the card's top and its half height is 65, leaving a margin of
    // 15; content starts clear of it from 145 down.
    auto* top = Rounded("TitleBand", &card->transform(), {0, size.y / 2 - 80}, {size.x - 40, 130}, band);
    top->raycastTarget = false;
    auto* title = Label("Title", &top->transform(), std::move(japanese), std::move(english), 76, {},
                        {size.x - 100, 120}, Color::White());
    title->fontStyle = ui::FontStyle::Bold;
    // The card is returned for adding content, but the name and the active state belong to its
    // parent, the backdrop; showing the window means activating that.
    return &card->gameObject();
}

}  // namespace scenes::widgets
