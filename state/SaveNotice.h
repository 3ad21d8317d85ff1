#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace engine::ui {
class Text;
}

namespace MyGame {

// Tells the player, in the game and in the display language, that progress is not being saved: a line at the
// top of the screen over every scene for a few seconds. It shows once each time saving stops working (the
// store could not be opened, or a save failed after one that worked), not at every failed save; the store
// keeps the changes and tries again at the next save.
class SaveNotice : public engine::Component, public engine::SingleInstance<SaveNotice> {
public:
    static constexpr float kShownSeconds = 4.0f;

    engine::ui::Text* line = nullptr;  // the line's text, on its own object, hidden between notices

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // How often the line has been shown, and what it said last (empty before the first time).
    int shownCount() const { return shown_; }
    const std::string& lastText() const { return lastText_; }

private:
    long seenProblems_ = 0;
    float left_ = 0;
    int shown_ = 0;
    std::string lastText_;
};

}  // namespace MyGame
