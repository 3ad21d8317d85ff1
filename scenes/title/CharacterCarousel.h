#pragma once
// The character carousel's pieces for a scene: its 3D stage with the turntable and the carousel component,
// its camera, and its widgets (the texts, price, "LIFE" gauge, the play / unlock / lock buttons and the ad
// button) on a given canvas.
namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
namespace Pomral {
class CharacterScroller;
}

namespace scenes::title {

struct CarouselParts {
    engine::GameObject* ui = nullptr;      // "CharacterSelectionUI": the widgets, under the canvas
    engine::GameObject* stage = nullptr;   // "CharacterSelectionObject": turntable and carousel
    engine::GameObject* camera = nullptr;  // "CharacterSelectionCamera"
    engine::GameObject* scroller = nullptr;  // "CharactorScroller": carries the carousel component
    Pomral::CharacterScroller* carousel = nullptr;
    engine::ui::Button* adButton = nullptr;  // "AdButton"
};

// Builds every piece, shown; the carousel's copies are made by its Initialize, when it opens.
CarouselParts BuildCharacterCarousel(engine::GameObject& canvas);

}  // namespace scenes::title
