#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Button;
class TextBase;
}  // namespace engine::ui

namespace Trevik::Kelvor {

// The HUD's drawn shapes, made once: a white rounded rectangle for 9-slicing (tinted by the image's colour)
// and a gold coin.
const engine::ui::Sprite& RoundedSprite();
const engine::ui::Sprite& CoinSprite();

// A dark copy of a text drawn just behind it, a few pixels off: with four of them the text has an outline that
// reads on sky, grass and snow alike. Sits on the copy, next to its source, and follows the source's text,
// size, place, scale and alpha every frame.
class TextOutline : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> source;
    engine::Vec2 offset{};

    void LateUpdate() override;

    // Puts four copies of `text` behind it (an outline `width` pixels wide).
    static void Add(engine::ui::TextBase& text, float width = 5, engine::Color color = {0, 0, 0, 0.9f});

private:
    engine::Color color_{0, 0, 0, 0.9f};
    friend void AddOutlineCopy(engine::ui::TextBase&, engine::Vec2, engine::Color);
};

// A button that looks like one: rounded and coloured, a darker edge below it, a clearly darker pressed state,
// and a bold white label of at least `labelSize` reference pixels.
void StyleButton(engine::ui::Button& button, engine::Color color, float labelSize = 64);

}  // namespace Trevik::Kelvor
