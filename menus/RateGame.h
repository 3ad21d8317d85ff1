#pragma once
#include <string>

#include "engine/core/Component.h"

// The window that asks the player to rate the game, tied to quitting: the first quit request of a player
// who has not rated opens it, a second one while it is open quits. The quit requests are the back button
// (Escape, a phone's back) when nothing on the screen takes it, and the window's close.
class RateGame : public engine::Component {
public:
    static constexpr const char* kRatedKey = "GameWasRated";

    std::string packageName;
    bool rateGameOpened = false;
    // Shown while rateGameOpened is set.
    engine::Ref<engine::GameObject> rateWindow;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OpenWindow();
    void CloseWindow();
    void Rate();
    void Exit();

private:
    int quitBack_ = 0, openBack_ = 0;
};
